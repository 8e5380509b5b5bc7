#include "flexion/base_form_rules.h"

#include "flexion/flexion_rules.h"
#include "flexion/inflection_endings.h"

#include <algorithm>

namespace {

// The word with `formEnding` replaced by `baseEnding`, when the word ends in it and
// keeps at least one letter before it.
bool StripEnding(std::string_view word, std::string_view formEnding, std::string_view baseEnding,
                 std::string& base) {
    if (word.size() <= formEnding.size() || !word.ends_with(formEnding)) return false;
    base.assign(word.substr(0, word.size() - formEnding.size())).append(baseEnding);
    return true;
}

bool Contains(const std::vector<std::string>& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

} // namespace

std::vector<std::string> BaseFormCandidates(std::string_view word) {
    std::vector<std::string> candidates;
    const auto keep = [&](const std::string& base, bool generatorMakesWord) {
        if (generatorMakesWord && base != word && !Contains(candidates, base))
            candidates.push_back(base);
    };
    std::string base;

    for (const EndingRule& rule : kPluralRules)
        if (StripEnding(word, rule.form, rule.base, base)) keep(base, Plural(base) == word);

    if (StripEnding(word, kFeminineRule.form, kFeminineRule.base, base))
        keep(base, Feminine(base) == word);
    const std::string femininePlural = std::string(kFeminineRule.form).append(kPluralEnding);
    if (StripEnding(word, femininePlural, kFeminineRule.base, base))
        keep(base, Feminine(base).append(kPluralEnding) == word);

    for (const VerbClass& verbClass : kVerbClasses) {
        for (std::string_view ending : verbClass.endings) {
            if (!StripEnding(word, ending, verbClass.infinitive, base)) continue;
            const std::vector<std::string> forms = VerbalForms(base);
            keep(base, std::find(forms.begin() + 1, forms.end(), word) != forms.end());
        }
    }
    return candidates;
}

std::vector<BaseFormSuggestion> BaseFormSuggestions(
    std::string_view word,
    const std::function<std::vector<std::string>(std::string_view)>& translationsOf) {
    std::vector<BaseFormSuggestion> suggestions;
    if (word.empty() || word.find('|') != std::string_view::npos || !translationsOf(word).empty())
        return suggestions;
    for (std::string& base : BaseFormCandidates(word)) {
        std::vector<std::string> translations = translationsOf(base);
        if (!translations.empty())
            suggestions.push_back({std::move(base), std::move(translations)});
    }
    return suggestions;
}

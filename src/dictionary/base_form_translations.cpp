#include "dictionary/base_form_translations.h"

#include "common/text.h"
#include "dictionary/grammar_label.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// A word that inherits nothing: it has translations of its own, or is none to look up.
bool InheritsNothing(std::string_view word, const VocabList& vocab) {
    return word.empty() || word.find(kTranslationMark) != std::string_view::npos ||
           !vocab.TranslationsOf(word).empty();
}

// The distinct base forms of a word, in the morphology's order.
std::vector<std::string> DistinctBases(std::string_view word, Morphology& morphology) {
    std::vector<std::string> bases;
    for (BaseForm& form : morphology.BaseForms(word))
        if (std::find(bases.begin(), bases.end(), form.word) == bases.end())
            bases.push_back(std::move(form.word));
    return bases;
}

} // namespace

std::vector<InheritedTranslation>
InheritedTranslations(std::string_view word, const VocabList& vocab, Morphology& morphology) {
    std::vector<InheritedTranslation> inherited;
    if (InheritsNothing(word, vocab)) return inherited;
    std::vector<std::string> untranslated;
    for (BaseForm& form : morphology.BaseForms(word)) {
        if (form.word == word ||
            std::find(untranslated.begin(), untranslated.end(), form.word) != untranslated.end())
            continue;
        auto it = std::find_if(inherited.begin(), inherited.end(),
                               [&](const InheritedTranslation& t) { return t.base == form.word; });
        if (it == inherited.end()) {
            std::vector<std::string> translations = vocab.TranslationsOf(form.word);
            if (translations.empty()) {
                untranslated.push_back(std::move(form.word));
                continue;
            }
            it = inherited.insert(inherited.end(),
                                  {std::move(form.word), {}, {}, std::move(translations)});
        }
        if (!form.grammar.Empty()) it->readings.push_back(std::move(form.grammar));
    }
    for (InheritedTranslation& t : inherited) t.grammar = GrammarDescription(t.readings);
    return inherited;
}

bool KnownThroughBaseForm(std::string_view word, const VocabList& vocab, Morphology& morphology) {
    if (InheritsNothing(word, vocab)) return false;
    for (const std::string& base : DistinctBases(word, morphology))
        if (base != word && !vocab.TranslationsOf(base).empty()) return true;
    return false;
}

std::vector<BaseFormGroup> GroupByBaseForm(const std::vector<std::string>& words,
                                           Morphology& morphology) {
    std::vector<std::vector<std::string>> bases;
    bases.reserve(words.size());
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> sharedBy;
    for (const std::string& word : words) {
        std::vector<std::string>& own = bases.emplace_back(DistinctBases(word, morphology));
        if (own.empty()) own.push_back(word);
        for (const std::string& base : own) ++sharedBy[base];
    }
    const std::unordered_set<std::string_view> listed(words.begin(), words.end());
    const auto rank = [&](const std::string& base) {
        return std::pair(sharedBy.find(base)->second, listed.contains(base));
    };

    std::vector<BaseFormGroup> groups;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> groupOf;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string* best = &bases[i].front();
        for (const std::string& base : bases[i])
            if (rank(base) > rank(*best)) best = &base;
        auto [it, added] = groupOf.try_emplace(*best, groups.size());
        if (added) groups.push_back({*best, {}});
        groups[it->second].words.push_back(i);
    }
    return groups;
}

#include "dictionary/word_suggestions.h"

#include <algorithm>

std::string_view TrailingQuestionMarks(std::string_view word) {
    const std::size_t last = word.find_last_not_of('?');
    return word.substr(last == std::string_view::npos ? 0 : last + 1);
}

namespace {

std::string_view WithoutTrailingQuestionMarks(std::string_view word) {
    return word.substr(0, word.size() - TrailingQuestionMarks(word).size());
}

} // namespace

DictionaryLookup LookupWordKeepingQuestionMark(DictionarySet& dictionaries, std::string_view word,
                                               const BaseFormsOf& baseForms,
                                               std::size_t maxSuggestions) {
    const std::string_view marks = TrailingQuestionMarks(word);
    const std::string_view bare = word.substr(0, word.size() - marks.size());
    std::vector<std::string> candidates{std::string(bare)};
    if (baseForms && !bare.empty()) {
        const std::vector<std::string> forms = baseForms(bare);
        candidates.insert(candidates.end(), forms.begin(), forms.end());
    }
    DictionaryLookup lookup = dictionaries.Lookup(candidates, maxSuggestions);
    for (std::string& suggestion : lookup.suggestions) suggestion += marks;
    return lookup;
}

bool HasDictionarySuggestion(const DictionarySet& dictionaries, std::string_view word) {
    return dictionaries.HasEntry(WithoutTrailingQuestionMarks(word));
}

std::vector<std::string> FirstDictionarySuggestions(DictionarySet& dictionaries,
                                                    const std::vector<std::string>& words) {
    using Place = std::pair<std::size_t, std::uint32_t>;
    std::vector<std::pair<Place, std::size_t>> order; // (where its entry lies, the word)
    for (std::size_t i = 0; i < words.size(); ++i)
        if (const auto place = dictionaries.FirstEntryPlace(WithoutTrailingQuestionMarks(words[i])))
            order.push_back({*place, i});
    std::sort(order.begin(), order.end());
    std::vector<std::string> first(words.size());
    for (const auto& [place, i] : order) {
        const DictionaryLookup lookup =
            LookupWordKeepingQuestionMark(dictionaries, words[i], {}, 1);
        if (!lookup.suggestions.empty()) first[i] = lookup.suggestions.front();
    }
    return first;
}

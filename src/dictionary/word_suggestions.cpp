#include "dictionary/word_suggestions.h"

std::string_view TrailingQuestionMarks(std::string_view word) {
    const std::size_t last = word.find_last_not_of('?');
    return word.substr(last == std::string_view::npos ? 0 : last + 1);
}

DictionaryLookup LookupWordKeepingQuestionMark(DictionarySet& dictionaries, std::string_view word,
                                               const BaseFormsOf& baseForms) {
    const std::string_view marks = TrailingQuestionMarks(word);
    const std::string_view bare = word.substr(0, word.size() - marks.size());
    std::vector<std::string> candidates{std::string(bare)};
    if (baseForms && !bare.empty()) {
        const std::vector<std::string> forms = baseForms(bare);
        candidates.insert(candidates.end(), forms.begin(), forms.end());
    }
    DictionaryLookup lookup = dictionaries.Lookup(candidates);
    for (std::string& suggestion : lookup.suggestions) suggestion += marks;
    return lookup;
}

bool HasDictionarySuggestion(const DictionarySet& dictionaries, std::string_view word) {
    return dictionaries.HasEntry(word.substr(0, word.size() - TrailingQuestionMarks(word).size()));
}

#include "dictionary/spelling_suggestions.h"

#include "common/text.h"

std::vector<std::string> SpellingSuggestionsFor(std::string_view word, const VocabList& vocab,
                                                Morphology& morphology) {
    if (word.empty() || word.find(kTranslationMark) != std::string_view::npos ||
        word.find('_') != std::string_view::npos || !vocab.TranslationsOf(word).empty() ||
        morphology.Knows(word))
        return {};
    return morphology.SpellingSuggestions(word, kMaxSpellingSuggestions);
}

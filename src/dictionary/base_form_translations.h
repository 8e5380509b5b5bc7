#pragma once
// Translations a word inherits from its base forms: "falávamos" has none of its own,
// but the vocabulary translates "falar", of which it is a form. The one rule that the
// panel, the choice dialog, the context menu, the word states and the statistics
// follow; and the grouping of new words under their base forms.
#include "data/vocab.h"
#include "dictionary/morphology.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct InheritedTranslation {
    std::string base;              // lower case; never the word itself
    std::vector<Grammar> readings; // how the word comes from it; none when unknown
    std::string grammar;           // the readings in words: "verb, 1st person plural, imperfect"
    std::vector<std::string> translations; // the vocabulary's for the base form, never none

    bool operator==(const InheritedTranslation&) const = default;
};

// For a word (lower case) that has no translations of its own, each of its base forms
// other than itself that the vocabulary translates, once, in the morphology's order,
// with all the readings that lead there. Nothing for a word with translations of its
// own, an empty word, or one holding a translation mark.
std::vector<InheritedTranslation>
InheritedTranslations(std::string_view word, const VocabList& vocab, Morphology& morphology);
// Whether InheritedTranslations has anything for the word: the word is known through
// its base form.
bool KnownThroughBaseForm(std::string_view word, const VocabList& vocab, Morphology& morphology);

// Words (lower case) under their base forms, as the new-word list shows them: "gato:
// gatos, gatas".
struct BaseFormGroup {
    std::string base;               // a base form, or the word itself when it has none
    std::vector<std::size_t> words; // indexes into the list grouped, in its order
};
// Each word goes under one of its base forms: the one most words of the list share,
// then one that is itself in the list, then the morphology's first; a word without
// base forms stands alone under itself. The groups come in the order of their first
// word, so a list sorted by frequency stays so by its groups' first words.
std::vector<BaseFormGroup> GroupByBaseForm(const std::vector<std::string>& words,
                                           Morphology& morphology);

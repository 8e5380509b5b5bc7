#pragma once
// The morphology the program works with: Hunspell's dictionaries when the user has
// any, and otherwise the regular endings of the inflection generator, as the base
// form hints have always used them.
#include "dictionary/hunspell_choice.h"
#include "dictionary/morphology.h"

#include <memory>
#include <string_view>
#include <vector>

// Base forms by stripping the endings the inflection generator adds
// (BaseFormCandidates): candidates, not words, so without grammar, never the word
// itself, and knowing no word and no spelling.
class RegularEndingMorphology final : public Morphology {
public:
    std::vector<BaseForm> BaseForms(std::string_view word) override;
    bool Knows(std::string_view) override { return false; }
    std::vector<std::string> SpellingSuggestions(std::string_view,
                                                 std::size_t = kMaxSpellingSuggestions) override {
        return {};
    }
};

// Hunspell with the dictionaries given, in their order, when at least one of them
// loads; otherwise the regular endings, which are then never mixed in (they would
// read "viu" as a form of "vir"). Slow with dictionaries, and safe on a worker thread
// (see HunspellMorphology::Load).
std::unique_ptr<Morphology> LoadMorphology(const std::vector<HunspellDictionaryFiles>& chosen);

#pragma once
// "Did you mean": what a word of the text may be a misspelling of, for the top of the
// context menu.
#include "data/vocab.h"
#include "dictionary/morphology.h"

#include <string>
#include <string_view>
#include <vector>

// Up to five spellings for a word (lower case) that neither the vocabulary nor the
// morphology knows, the likeliest first. Nothing for a word the user made: one that
// holds a translation mark or is a word group ("_"). The dictd dictionaries are the
// caller's to ask first.
std::vector<std::string> SpellingSuggestionsFor(std::string_view word, const VocabList& vocab,
                                                Morphology& morphology);

#pragma once
// What the dictionaries suggest for a word of the text, as the translation choice
// dialog, the dictionary pane, the context menu and the statistics ask for it.
#include "dictionary/dictionary_set.h"

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The context menu's "&Dictionary" submenu lists at most this many suggestions.
inline constexpr std::size_t kDictionaryMenuSuggestions = 8;

// Base forms of a word (not the word itself), for instance from a spelling dictionary;
// none by default.
using BaseFormsOf = std::function<std::vector<std::string>(std::string_view word)>;

// The question marks at the end of a word, which the translation pass keeps inside
// the word ("rua?"); empty for most words.
std::string_view TrailingQuestionMarks(std::string_view word);

// Looks a word of the text up: the word itself first, then its base forms. A word the
// pass cut with question marks at its end ("rua?") is looked up without them, and every
// suggestion gets them back ("street?").
// With `maxSuggestions` (the context menu's eight), the lookup stops once it has them.
DictionaryLookup
LookupWordKeepingQuestionMark(DictionarySet& dictionaries, std::string_view word,
                              const BaseFormsOf& baseForms = {},
                              std::size_t maxSuggestions = std::numeric_limits<std::size_t>::max());

// Whether the dictionaries have something for the word (its question marks aside),
// from their indexes alone: cheap enough for every word of a text.
bool HasDictionarySuggestion(const DictionarySet& dictionaries, std::string_view word);

// The first suggestion for each word (empty when there is none), as
// LookupWordKeepingQuestionMark gives it, for a list of many words: the words are
// looked up in the order of their entries in the definitions, so each chunk is
// inflated about once.
std::vector<std::string> FirstDictionarySuggestions(DictionarySet& dictionaries,
                                                    const std::vector<std::string>& words);

#pragma once
// How a translation is written into the text by the context menu. Qt-free.
#include <cstddef>
#include <string>
#include <string_view>

// The panel and the context menu record translations of the picked word only: not of
// the placeholder "-" shown before the first pick, nor of the empty word a press
// between two boundaries picks.
bool IsTranslatableWord(std::string_view pickedWord);
// An entry is recorded only for a translatable word and a translation that is not
// empty: neither would ever be of use.
bool CanRecordTranslation(std::string_view pickedWord, std::string_view translation);

// A translation as the context menu writes it in place of a word: as one word group,
// between translation marks ("good morning" -> "|good_morning|").
std::string InPlaceTranslation(std::string_view translation);

// The text with every occurrence of word that has one space directly before it and
// one directly after it replaced by " |" + joined + "| ", joined being a word group. Occurrences
// are found left to right without overlapping, so in "a the the b" only the first "the" has its own
// spaces. An empty word changes nothing: the search would be two spaces and would
// hit every double space in the text. `replaced`, when given, receives how many were.
std::string ReplaceSpacedOccurrences(std::string_view text, std::string_view word,
                                     std::string_view joined, std::size_t* replaced = nullptr);

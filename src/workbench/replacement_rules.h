#pragma once
// How a translation is written into the text by the context menu. Qt-free.
#include <string>
#include <string_view>

// The vocabulary entry that records a translation of a word.
std::string TranslationEntry(std::string_view word, std::string_view translation);

// A translation written as one word: every space becomes "_", the length stays.
std::string JoinedTranslation(std::string_view translation);

// A translation as it replaces a word in place: between translation marks, as one word.
std::string MarkedTranslation(std::string_view translation);

// The text with every occurrence of word that has one space directly before it and
// one directly after it replaced by " |" + joined + "| ". Occurrences are found left to
// right without overlapping, so in "a the the b" only the first "the" has its own
// spaces. An empty word changes nothing: the search would be two spaces and would
// hit every double space in the text.
std::string ReplaceSpacedOccurrences(std::string_view text, std::string_view word,
                                     std::string_view joined);

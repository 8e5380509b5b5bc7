#include "workbench/replacement_rules.h"

#include "common/text.h"

bool IsTranslatableWord(std::string_view pickedWord) {
    return !pickedWord.empty() && pickedWord != "-";
}

bool CanRecordTranslation(std::string_view pickedWord, std::string_view translation) {
    return IsTranslatableWord(pickedWord) && !translation.empty();
}

std::string InPlaceTranslation(std::string_view translation) {
    return MarkedTranslation(WordGroup(translation));
}

std::string ReplaceSpacedOccurrences(std::string_view text, std::string_view word,
                                     std::string_view joined, std::size_t* replaced) {
    if (replaced) *replaced = 0;
    if (word.empty()) return std::string(text);
    const std::string spaced = " " + std::string(word) + " ";
    const std::string marked = " " + MarkedTranslation(joined) + " ";
    return Repl(text, spaced, marked, replaced);
}

#pragma once
// Which word a mouse press in the text picks. Qt-free: the caller hands over the text
// around the caret, which may be just the caret's line, since a word never crosses a
// line break (carriage return and line feed both end a word).
#include <cstddef>
#include <string_view>

// The twelve characters that end a word for picking: line feed, carriage return,
// space, ! " ( ) , . : ; ?. Everything else belongs to words, among them the tab,
// "/", "[", "]", "+", "_" (a word group is picked whole) and "|" (a marked
// translation is picked with its marks).
bool IsPickBoundary(char c);

struct PickedSpan {
    std::size_t start = 0;  // 0-based index of the word's first character in the text
    std::size_t length = 0; // 0 for an empty word
};

// The word at the caret (0-based count of the characters before it): when the
// character just before the caret belongs to a word, the whole run of word characters
// around it; otherwise the run that begins just after the caret, which is empty when
// a boundary or the end of the text follows.
PickedSpan PickWordAt(std::string_view text, std::size_t caret);

#include "common/word_pick_rules.h"

#include <algorithm>

bool IsPickBoundary(char c) {
    switch (c) {
    case '\n':
    case '\r':
    case ' ':
    case '!':
    case '"':
    case '(':
    case ')':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?':
        return true;
    default:
        return false;
    }
}

PickedSpan PickWordAt(std::string_view text, std::size_t caret) {
    caret = std::min(caret, text.size());
    // The word starts just after the last boundary before the caret.
    std::size_t start = caret;
    while (start > 0 && !IsPickBoundary(text[start - 1])) --start;
    std::size_t end = start;
    while (end < text.size() && !IsPickBoundary(text[end])) ++end;
    return {start, end - start};
}

/*
 * Whole-text rewrites for the text commands: single spaces for double ones, the "|" marks removed
 * and the result trimmed, and a phrase joined into one word group.
 */
#include "app/text_rules.h"

#include "common/text.h"
#include "workbench/word_pick_rules.h"

std::string ClearDoubleSpaces(std::string_view text) { return Repl(text, "  ", " "); }

std::string ClearText(std::string_view text) {
    return Trim(ClearDoubleSpaces(Repl(text, "|", "")));
}

std::string WordGroup(std::string_view phrase) { return Repl(phrase, " ", "_"); }

std::string JoinWordGroup(std::string_view text, std::string_view phrase) {
    if (phrase.empty()) return std::string(text);
    const std::string group = WordGroup(phrase);
    // Past the end of the text counts as a boundary, so a phrase that ends the text can still
    // match.
    const auto boundaryAt = [text](std::size_t i) {
        return i >= text.size() || IsPickBoundary(text[i]);
    };
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    // A match inside a longer word is skipped by searching again one character on, so an
    // overlapping later occurrence is still found.
    for (std::size_t at = text.find(phrase); at != std::string_view::npos;) {
        const std::size_t end = at + phrase.size();
        if ((at == 0 || boundaryAt(at - 1)) && boundaryAt(end)) {
            out.append(text, copied, at - copied).append(group);
            copied = end;
            at = text.find(phrase, end);
        } else {
            at = text.find(phrase, at + 1);
        }
    }
    out.append(text, copied);
    return out;
}

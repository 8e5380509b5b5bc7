#include "mainwindow/text_rules.h"

#include "common/text.h"
#include "common/word_pick_rules.h"

std::string ClearDoubleSpaces(std::string_view text) { return Repl(text, "  ", " "); }

std::string ClearText(std::string_view text) {
    // One pass giving Trim(ClearDoubleSpaces(Repl(text, "|", ""))): the marks go, and of
    // the spaces left, each second one of a pair (counted left to right) goes too.
    std::string out(text.size(), '\0');
    char* d = out.data();
    bool pairOpen = false; // the last character kept is a space that starts a pair
    for (const char c : text) {
        if (c == '|') continue;
        if (c == ' ') {
            pairOpen = !pairOpen;
            if (!pairOpen) continue;
        } else {
            pairOpen = false;
        }
        *d++ = c;
    }
    auto end = static_cast<std::size_t>(d - out.data());
    std::size_t start = 0;
    while (start < end && IsBlank(out[start])) ++start;
    while (end > start && IsBlank(out[end - 1])) --end;
    out.resize(end);
    out.erase(0, start);
    return out;
}

std::string JoinWordGroup(std::string_view text, std::string_view phrase) {
    if (phrase.empty()) return std::string(text);
    const std::string group = WordGroup(phrase);
    const auto boundaryAt = [text](std::size_t i) {
        return i >= text.size() || IsPickBoundary(text[i]);
    };
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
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

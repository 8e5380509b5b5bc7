#include "workbench/text_search_rules.h"

#include "common/text.h"
#include "common/word_pick_rules.h"
#include "translation/pass_rules.h"

bool IsWordEdge(char c) { return IsPassDelimiter(c) || IsPickBoundary(c) || c == kTranslationMark; }

bool IsWholeWordAt(std::string_view line, std::size_t start, std::size_t length) {
    const std::size_t end = start + length;
    return (start == 0 || IsWordEdge(line[start - 1])) &&
           (end >= line.size() || IsWordEdge(line[end]));
}

namespace {

// The next place of `what` in the line at or after `from`, in letter case or not.
std::size_t NextPlace(std::string_view line, std::string_view what, std::size_t from,
                      bool matchCase) {
    if (matchCase) return line.find(what, from);
    if (what.size() > line.size()) return std::string_view::npos;
    const char first = LCaseChar(what[0]);
    for (std::size_t i = from; i + what.size() <= line.size(); ++i) {
        if (LCaseChar(line[i]) != first) continue;
        std::size_t k = 1;
        while (k < what.size() && LCaseChar(line[i + k]) == LCaseChar(what[k])) ++k;
        if (k == what.size()) return i;
    }
    return std::string_view::npos;
}

// Calls found(start) for each place of `what` in the line from `from` on, in order,
// until it returns true; returns that place, or npos. Searched afresh in every line, so
// nothing is set up for the search as a whole.
template <class Found>
std::size_t Search(std::string_view line, std::string_view what, std::size_t from,
                   const FindOptions& options, Found found) {
    if (what.empty() || from > line.size()) return std::string_view::npos;
    for (std::size_t at = from;; ++at) {
        at = NextPlace(line, what, at, options.matchCase);
        if (at == std::string_view::npos) return at;
        if ((!options.wholeWords || IsWholeWordAt(line, at, what.size())) && found(at)) return at;
    }
}

} // namespace

std::size_t FindInLine(std::string_view line, std::string_view what, std::size_t from,
                       const FindOptions& options) {
    return Search(line, what, from, options, [](std::size_t) { return true; });
}

std::size_t FindLastInLine(std::string_view line, std::string_view what, std::size_t end,
                           const FindOptions& options) {
    std::size_t last = std::string_view::npos;
    Search(line, what, 0, options, [&](std::size_t start) {
        if (start + what.size() > end) return true; // past the end: stop
        last = start;
        return false;
    });
    return last;
}

bool NewWordFinder::IsNew(std::string_view word) {
    auto known = isNew_.find(word);
    if (known == isNew_.end())
        known =
            isNew_.emplace(std::string(word), StateOfWord(word, sources_) == WordState::New).first;
    return known->second;
}

std::optional<WordSpan> NewWordFinder::NextIn(std::string_view line, std::size_t from) {
    std::optional<WordSpan> next;
    ForEachPassWord(line, [&](std::size_t start, std::size_t length) {
        if (!next && start >= from && IsNew(line.substr(start, length)))
            next = WordSpan{start, length};
    });
    return next;
}

std::optional<WordSpan> NewWordFinder::PreviousIn(std::string_view line, std::size_t before) {
    std::optional<WordSpan> previous;
    ForEachPassWord(line, [&](std::size_t start, std::size_t length) {
        if (start < before && IsNew(line.substr(start, length))) previous = WordSpan{start, length};
    });
    return previous;
}

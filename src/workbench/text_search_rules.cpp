/*
 * Finds a string, and new words, in a text for the navigation commands. FindInText and
 * FindLastInText both go through SearchText, which sets up one Places searcher for `what` and
 * walks its places from left to right. It drops places that fail the whole-word rule and hands the
 * rest to a callback that says whether to stop. NewWordFinder cuts each line it is given with
 * ForEachPassWord and asks StateOfWord once per spelling, keeping the answers for as long as the
 * finder lives.
 */
#include "workbench/text_search_rules.h"

#include "common/text.h"
#include "common/word_pick_rules.h"
#include "translation/pass_rules.h"

#include <array>

bool IsWordEdge(char c) { return IsPassDelimiter(c) || IsPickBoundary(c) || c == kTranslationMark; }

// The character before `start` and the one at `end` are checked; a place that touches either end
// of the string needs no edge on that side. For "ab" at 0 in "abc", only 'c' is checked.
bool IsWholeWordAt(std::string_view line, std::size_t start, std::size_t length) {
    const std::size_t end = start + length;
    return (start == 0 || IsWordEdge(line[start - 1])) &&
           (end >= line.size() || IsWordEdge(line[end]));
}

namespace {

// The places of `what` in a whole text, in letter case or folded as LCase folds it:
// Horspool's search, which looks at about one character in `what`'s length.
class Places {
public:
    Places(std::string_view what, bool matchCase) : what_(what), matchCase_(matchCase) {
        if (!matchCase_)
            for (char& c : what_) c = LCaseChar(c);
        // Horspool's skip table: a character not in `what` (its last excepted) moves the window by
        // the whole length, one at position i by size-1-i, with the rightmost one winning. For
        // "abca": 'a' 3, 'b' 2, 'c' 1, others 4.
        skip_.fill(what_.size());
        for (std::size_t i = 0; i + 1 < what_.size(); ++i)
            skip_[static_cast<unsigned char>(what_[i])] = what_.size() - 1 - i;
    }
    // The first place at or after `from`, or npos.
    std::size_t Next(std::string_view text, std::size_t from) const {
        // When letter case counts, the library's find does the work and the table goes unused.
        if (matchCase_) return text.find(what_, from);
        const std::size_t last = what_.size() - 1;
        // `at` is the window's start and `at + last` the character compared first; after a miss
        // the window moves by that folded character's skip.
        for (std::size_t at = from; at + last < text.size();) {
            const char c = LCaseChar(text[at + last]);
            if (c == what_[last] && Matches(text, at)) return at;
            at += skip_[static_cast<unsigned char>(c)];
        }
        return std::string_view::npos;
    }

private:
    // Only the first size-1 characters are compared here; Next has already matched the last one.
    bool Matches(std::string_view text, std::size_t at) const {
        for (std::size_t k = 0; k + 1 < what_.size(); ++k)
            if (LCaseChar(text[at + k]) != what_[k]) return false;
        return true;
    }
    std::string what_;
    bool matchCase_;
    std::array<std::size_t, 256> skip_{};
};

template <class Found>
std::size_t SearchText(std::string_view text, std::string_view what, std::size_t from,
                       const FindOptions& options, Found found) {
    // An empty `what`, a start past the end, or a `what` holding CR or LF finds nothing, so no
    // place can span a line break.
    if (what.empty() || from > text.size() || what.find_first_of("\r\n") != what.npos)
        return std::string_view::npos;
    const Places places(what, options.matchCase);
    // After a place is turned down, the search resumes one past its start, so overlapping places
    // are still seen.
    for (std::size_t at = from;; ++at) {
        at = places.Next(text, at);
        if (at == std::string_view::npos) return at;
        if ((!options.wholeWords || IsWholeWordAt(text, at, what.size())) && found(at)) return at;
    }
}

} // namespace

std::size_t FindInText(std::string_view text, std::string_view what, std::size_t from,
                       const FindOptions& options) {
    return SearchText(text, what, from, options, [](std::size_t) { return true; });
}

std::size_t FindLastInText(std::string_view text, std::string_view what, std::size_t end,
                           const FindOptions& options) {
    std::size_t last = std::string_view::npos;
    // Walks every place from the start and keeps the last one that ends by `end`. Later places end
    // later still, so the first place that ends past `end` stops the walk. For "ab" in "abab" with
    // end 3: the place at 0 is kept, and the one at 2 ends at 4 and stops it, giving 0.
    SearchText(text, what, 0, options, [&](std::size_t start) {
        if (start + what.size() > end) return true;
        last = start;
        return false;
    });
    return last;
}

bool NewWordFinder::IsNew(std::string_view word) {
    // Keyed by the exact spelling, so "Casa" and "casa" are looked up apart; the string_view
    // lookup builds a string only for a word the cache does not hold.
    auto known = isNew_.find(word);
    if (known == isNew_.end())
        known =
            isNew_.emplace(std::string(word), StateOfWord(word, sources_) == WordState::New).first;
    return known->second;
}

std::optional<WordSpan> NewWordFinder::NextIn(std::string_view line, std::size_t from) {
    std::optional<WordSpan> next;
    ForEachPassWord(line, [&](std::size_t start, std::size_t length) {
        // Once `next` is set, later words are passed over, so the first qualifying word the pass
        // reports wins.
        if (!next && start >= from && IsNew(line.substr(start, length)))
            next = WordSpan{start, length};
    });
    return next;
}

std::optional<WordSpan> NewWordFinder::PreviousIn(std::string_view line, std::size_t before) {
    std::optional<WordSpan> previous;
    ForEachPassWord(line, [&](std::size_t start, std::size_t length) {
        // Each qualifying word overwrites the one before it, leaving the last one reported before
        // `before`; every such word is asked IsNew, which the cache keeps cheap.
        if (start < before && IsNew(line.substr(start, length))) previous = WordSpan{start, length};
    });
    return previous;
}

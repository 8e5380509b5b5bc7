#pragma once
// Moving through a text by its words: Find, and the next or previous new word. Qt-free;
// the caller hands over the text line by line (a word never crosses a line break).
#include "workbench/word_state_rules.h"

#include "common/text.h"
#include <cstddef>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct FindOptions {
    bool wholeWords = false; // only where the text found stands as a word of its own
    bool matchCase = false;  // otherwise letter case is ignored, as LCase folds it
};

// A whole word stands between line ends and characters that end words for the pass or
// for picking ("what" in "what?", "casa" in "(casa)"), or translation marks ("house" in
// "|house|"); "_" joins a word group, so "to" is no whole word in "to_be".
bool IsWordEdge(char c);
bool IsWholeWordAt(std::string_view line, std::size_t start, std::size_t length);

// Where `what` stands in a text (lines separated by CR LF), the first place at or after
// `from`; npos when nowhere (or `what` is empty). A place never spans a line break. The
// search is set up once for the text, so a large text is searched in a few milliseconds.
std::size_t FindInText(std::string_view text, std::string_view what, std::size_t from,
                       const FindOptions& options);
// The last place that ends at or before `end`; npos when nowhere.
std::size_t FindLastInText(std::string_view text, std::string_view what, std::size_t end,
                           const FindOptions& options);

struct WordSpan {
    std::size_t start = 0, length = 0;
    bool operator==(const WordSpan&) const = default;
};

// The new words of a text, cut as the pass cuts them and told new as the word states
// tell them (the reading aids' rule). Each form of a word is looked up once.
class NewWordFinder {
public:
    explicit NewWordFinder(WordStateSources sources) : sources_(std::move(sources)) {}
    // The first new word of the line that starts at or after `from`.
    std::optional<WordSpan> NextIn(std::string_view line, std::size_t from);
    // The last new word of the line that starts before `before`.
    std::optional<WordSpan> PreviousIn(std::string_view line, std::size_t before);

private:
    bool IsNew(std::string_view word);
    WordStateSources sources_;
    std::unordered_map<std::string, bool, TextHash, std::equal_to<>> isNew_;
};

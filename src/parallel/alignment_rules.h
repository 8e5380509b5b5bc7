#pragma once
// How a text lines up with its source. Qt-free.
//
// A pass keeps every line of the text and every delimiter in it, and writes each
// translation in place of its word between marks, so a text and the source it came
// from line up line by line and word by word. The user's own edits (lines added or
// removed, words joined into groups, double spaces cleared, a word retyped) shift
// that; what still lines up is found here.
#include "translation/pass_rules.h"

#include <cstddef>
#include <string_view>
#include <vector>

// --- Words ---

// A word as the alignment sees it: cut at the pass delimiters, except that a
// translation between marks is one word whatever it holds ("|good morning, sir|").
struct AlignedToken {
    std::size_t start = 0, length = 0;
    bool translated = false; // holds a translation mark
};
std::vector<AlignedToken> AlignmentTokens(std::string_view line);
// The same into a vector kept by the caller, which a long text reuses line after line.
void AlignmentTokensInto(std::string_view line, std::vector<AlignedToken>& tokens);

// What became of the words of a source line in the line of the text.
enum class WordLink {
    Same,       // the text holds the source words unchanged
    Group,      // the text holds them joined into a word group ("to be" -> "to_be")
    Translated, // the text holds a translation in their place ("to be" -> "|ser|")
    Changed,    // the text holds another word in their place (the user retyped it)
    Removed,    // source words the text no longer holds (text: none)
    Added,      // a text word without source words (sourceCount 0)
};

// One link: source tokens [sourceFirst, sourceFirst + sourceCount) and text token
// `text` (-1 when Removed). In the order of both lines.
struct WordPair {
    int sourceFirst = 0, sourceCount = 0;
    int text = -1;
    WordLink link = WordLink::Same;
    bool operator==(const WordPair&) const = default;
};

// The words of a source line paired with those of its line in the text, with the
// fewest changes: an unchanged word or group, then a translation of one word, then a
// translation of several words (a group translated whole), then a retyped word, are
// preferred in that order to words removed and added.
std::vector<WordPair> AlignWords(std::string_view sourceLine, std::string_view textLine);
// The same for lines already cut into their tokens (AlignmentTokens).
std::vector<WordPair> AlignWords(std::string_view sourceLine, const std::vector<AlignedToken>& s,
                                 std::string_view textLine, const std::vector<AlignedToken>& t);

// Where a translation stands in a line as a pass leaves it: the source word it replaces,
// and itself in the text line.
struct TranslationInPlace {
    std::size_t from, to, textFrom, textTo;
};

// Whether the text line is the source line with some of its words, each on its own,
// replaced by translations between marks: a line as a pass leaves it. Then
// `translations` are those, in order.
bool WordForWordTranslations(std::string_view sourceLine, std::string_view textLine,
                             std::vector<TranslationInPlace>& translations);

// The words of such a line, in order: take(from, to, translation) for each source word,
// with the translation that stands in its place, else nullptr (the text holds the word
// itself). The source line holds no mark, so its words are cut at the pass delimiters.
template <class Take>
void ForEachWordInPlace(std::string_view sourceLine,
                        const std::vector<TranslationInPlace>& translations, Take&& take) {
    const std::size_t n = sourceLine.size();
    std::size_t at = 0, next = 0;
    for (;;) {
        while (at < n && IsPassDelimiter(sourceLine[at])) ++at;
        if (at == n) return;
        std::size_t end = at;
        const TranslationInPlace* translation = nullptr;
        if (next < translations.size() && translations[next].from == at) {
            translation = &translations[next++];
            end = translation->to;
        } else {
            while (end < n && !IsPassDelimiter(sourceLine[end])) ++end;
        }
        take(at, end, translation);
        at = end;
    }
}

// Whether the text line can have come from the source line by passes and the user's
// word groups: the punctuation outside translations is the same, and the words that
// are not translated stand in the source in the same order, alone or joined into groups.
bool LineFits(std::string_view sourceLine, std::string_view textLine);

// --- Lines ---

struct LineAlignment {
    // For each line of the text its source line, and for each source line its line of
    // the text; -1 for none.
    std::vector<int> sourceOfText;
    std::vector<int> textOfSource;
    // Lines with words that have no partner: lines the user added to the text, and
    // source lines the text no longer holds. Blank lines do not count.
    int added = 0, removed = 0;
    // Lines with words paired with a source line they do not fit (the user edited them).
    int changed = 0;
    // The texts differ too much to be lined up in reasonable time: the lines are paired
    // in order, as far as both go.
    bool pairedInOrder = false;

    bool LinesUp() const { return added == 0 && removed == 0 && !pairedInOrder; }
};

// Pairs the lines of the text with those of its source: lines that fit, in order,
// with as few lines added and removed between them as there can be; where the same
// number of lines stands between two such pairs on both sides, those are paired in
// order too (lines the user edited), and where the numbers differ, as many as both
// have from the first on.
LineAlignment AlignLines(const std::vector<std::string_view>& source,
                         const std::vector<std::string_view>& text);

#pragma once
// Counts of a text's words by their state, and its new words by frequency. Qt-free.
//
// Counting is split in two: WordTable cuts the text once and counts each distinct
// form of a word; Classify then asks the lookups once per distinct form. A change of
// the vocabulary or of the fixed translations only needs Classify again.
#include "workbench/word_state_rules.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class WordTable {
public:
    // Cuts the text (lines separated by CR LF, LF or CR) into words as the translation
    // pass does and counts every form as it is written.
    explicit WordTable(std::string text);

    struct Form {
        std::int64_t count = 0;
        std::size_t firstOffset = 0; // where it first stands in the text, 0-based
    };
    const std::string& Text() const { return text_; }
    // Keyed by views into Text().
    const std::unordered_map<std::string_view, Form>& Forms() const { return forms_; }

private:
    std::string text_;
    std::unordered_map<std::string_view, Form> forms_;
};

struct NewWord {
    std::string word;            // lower case
    std::int64_t count = 0;      // its new occurrences
    std::size_t firstOffset = 0; // where its first new occurrence stands in the text
};

struct TextStatistics {
    std::int64_t words = 0;    // running words
    std::int64_t distinct = 0; // distinct words, letter case ignored
    // Running words by state, and distinct words (case ignored) that occur in a state;
    // a word written two ways may count in two states.
    std::array<std::int64_t, kWordStateCount> running{};
    std::array<std::int64_t, kWordStateCount> distinctIn{};
    // New words, lower case, the most frequent first; equal counts in vocabulary order.
    std::vector<NewWord> newWords;

    std::int64_t Running(WordState s) const { return running[static_cast<std::size_t>(s)]; }
    std::int64_t DistinctIn(WordState s) const { return distinctIn[static_cast<std::size_t>(s)]; }
    // The share of running words that are known, 0 to 1; 0 for a text without words.
    double KnownShare() const;
};

TextStatistics Classify(const WordTable& table, const WordStateSources& sources);

// Where the word (lower case) stands as a whole word of the pass in the text: at
// `hint` when it still stands there, otherwise its first occurrence; npos when the
// text no longer holds it.
std::size_t FindPassWord(std::string_view text, std::string_view lowerWord, std::size_t hint);

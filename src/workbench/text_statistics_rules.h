#pragma once
// Counts of a text's words by their state, and its new words by frequency. Qt-free.
//
// Counting is split in two: WordTable cuts the text once and counts each form of each
// word; a Classification then asks the lookups once per word (the vocabulary) or per
// form (the fixed translations). A change of the vocabulary only needs a new
// Classification, which can run in small steps.
#include "workbench/word_state_rules.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class WordTable {
public:
    // Cuts the text (lines separated by CR LF, LF or CR) into words as the translation
    // pass does, and counts every form as it is written.
    explicit WordTable(std::string_view text);

    struct Form {
        std::string text; // as written
        std::int64_t count = 0;
        std::size_t firstOffset = 0; // where it first stands in the text, 0-based
        bool translated = false;     // holds a translation mark
    };
    // The forms of one word, letter case ignored.
    struct Word {
        std::string lower;
        std::vector<Form> forms;
    };
    // In vocabulary order.
    const std::vector<Word>& Words() const { return words_; }

private:
    std::vector<Word> words_;
};

struct NewWord {
    std::string word;                     // lower case
    std::int64_t count = 0;               // its new occurrences
    std::size_t firstOffset = 0;          // where its first new occurrence stands in the text
    NewWordHelp help = NewWordHelp::None; // what it has beside the vocabulary
};

struct TextStatistics {
    // Running and distinct words (letter case ignored); ignored tokens count in neither.
    std::int64_t words = 0;
    std::int64_t distinct = 0;
    // Running words by state, and distinct words (case ignored) that occur in a state;
    // a word written two ways may count in two states. Ignored tokens count here only.
    std::array<std::int64_t, kWordStateCount> running{};
    std::array<std::int64_t, kWordStateCount> distinctIn{};
    // New words, lower case, the most frequent first; equal counts in vocabulary order.
    std::vector<NewWord> newWords;
    // The new words by the help they have beside the vocabulary: running and distinct.
    // All of them have none without dictionaries and morphology.
    std::array<std::int64_t, kNewWordHelpCount> newRunning{};
    std::array<std::int64_t, kNewWordHelpCount> newDistinct{};

    std::int64_t Running(WordState s) const { return running[static_cast<std::size_t>(s)]; }
    std::int64_t DistinctIn(WordState s) const { return distinctIn[static_cast<std::size_t>(s)]; }
    std::int64_t NewRunning(NewWordHelp h) const { return newRunning[static_cast<std::size_t>(h)]; }
    std::int64_t NewDistinct(NewWordHelp h) const {
        return newDistinct[static_cast<std::size_t>(h)];
    }
    // The share of running words that are known, 0 to 1; 0 for a text without words.
    double KnownShare() const;
};

// The statistics of a table, worked out word by word: Step as often as it takes, then
// Result. The table must outlive it.
class Classification {
public:
    explicit Classification(const WordTable& table) : table_(table) {}
    // Classifies up to `count` more words; true when every word is classified.
    bool Step(const WordStateSources& sources, std::size_t count);
    TextStatistics Result() const;

private:
    const WordTable& table_;
    std::size_t next_ = 0;
    TextStatistics stats_;
};

// All at once.
TextStatistics Classify(const WordTable& table, const WordStateSources& sources);

// Where the word (lower case) stands as a whole word of the pass in the text: at
// `hint` when it still stands there, otherwise its first occurrence; npos when the
// text no longer holds it.
std::size_t FindPassWord(std::string_view text, std::string_view lowerWord, std::size_t hint);

#pragma once
// Which entries a filter shows, in vocabulary order. Matching ignores letter case and
// accents, as the vocabulary order does ("e" finds "É"). The empty entry is never shown.
//
// A word filter ("starts with", "is") is a range of the sorted list, found by binary
// search; "contains" reads every entry once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class EntryChunk;
class VocabList;

enum class VocabMatch {
    WordStartsWith,
    WordIs,
    Contains, // in the word or in the translation
};

// The shown entries: a range of the list, or a list of indexes.
class VocabRows {
public:
    static VocabRows Range(int first, int end) { return VocabRows(first, end); }
    static VocabRows Listed(std::vector<int> indexes) { return VocabRows(std::move(indexes)); }
    VocabRows() = default;

    int Count() const { return listed_ ? static_cast<int>(indexes_.size()) : end_ - first_; }
    // The vocabulary index of a row.
    int IndexAt(int row) const {
        return listed_ ? indexes_[static_cast<std::size_t>(row)] : first_ + row;
    }
    // The row of a vocabulary index, or -1 when that entry is not shown.
    int RowOf(int index) const;

private:
    VocabRows(int first, int end) : first_(first), end_(end) {}
    explicit VocabRows(std::vector<int> indexes) : listed_(true), indexes_(std::move(indexes)) {}
    bool listed_ = false;
    int first_ = 0, end_ = 0;
    std::vector<int> indexes_;
};

// The vocabulary folded for "contains" searches, so each search is a plain substring
// search. Folded chunk by chunk of the list (data/entry_store.h): after a change only
// the chunks the change made are folded again.
class ContainsIndex {
public:
    ContainsIndex() = default;
    explicit ContainsIndex(const VocabList& vocab) { Update(vocab); }
    // Follows the vocabulary as it is now.
    void Update(const VocabList& vocab);
    // The indexes of the entries whose word or translation holds the query.
    std::vector<int> Find(std::string_view query) const;

private:
    // One chunk's entries, each as its folded word, a line feed, its folded translation
    // and a line feed (a line of another form: folded, then two line feeds). No entry
    // holds a line feed, so a match never spans two texts.
    struct FoldedChunk {
        std::shared_ptr<const EntryChunk> chunk; // kept, so its address names it
        std::shared_ptr<const char[]> storage;   // of the chunks folded with it
        std::string_view text;
        const std::uint32_t* ends; // where each entry's texts end in text
    };
    std::vector<std::shared_ptr<const FoldedChunk>> chunks_; // in list order
    std::vector<int> starts_; // the vocabulary index of each chunk's first entry
};

// The entries the query shows (Windows-1252 text). An empty query shows every entry.
// "Contains" uses the index when one is given.
VocabRows FilterVocab(const VocabList& vocab, std::string_view query, VocabMatch match,
                      const ContainsIndex* index = nullptr);

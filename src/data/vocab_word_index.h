#pragma once
// Finds the entries of one word without scanning the vocabulary. Entry ids stand
// ordered by word (exact bytes) and, within a word, in vocabulary order; a hash table
// leads from each word to the start of its run.
#include "data/entry_store.h"

#include <span>
#include <string_view>
#include <vector>

class VocabWordIndex {
public:
    using Id = EntryStore::Id;
    explicit VocabWordIndex(const EntryStore& store) : store_(store) {}

    // The word of an entry "[" + word + "]=" + translation: the text between the
    // opening bracket and the first "]=". Entries of another form have no word.
    static bool WordOf(std::string_view entry, std::string_view& word);

    // Indexes the given entries, listed in vocabulary order.
    void Rebuild(const std::vector<Id>& ids);
    void Insert(Id id);
    // The same as Insert of each, in one merge: for many entries at once.
    void InsertMany(std::vector<Id> ids);
    void Erase(Id id);
    // The entries whose word is exactly `word`, in vocabulary order.
    std::span<const Id> EntriesOf(std::string_view word) const;

private:
    std::string_view WordAt(std::size_t position) const;
    std::size_t RunEnd(std::size_t start) const;
    std::size_t FindSlot(std::string_view word) const; // the word's slot, or the free one
    void RebuildTable();

    const EntryStore& store_;
    std::vector<Id> byWord_;
    std::vector<std::uint32_t> table_ = std::vector<std::uint32_t>(16, 0); // run start + 1; 0: free
    std::size_t words_ = 0;
};

#pragma once
// The vocabulary: one sorted list of entries "[" + word + "]=" + translation, kept in
// the vocabulary order (data/vocab_order.h) and free of entries that differ only in
// letter case.
//
// Entries live in one byte arena; the list and a word index hold entry ids, so a
// lookup is a hash probe and a load sorts once instead of inserting line by line.
#include "data/entry_store.h"
#include "data/vocab_word_index.h"

#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

class AtomicFileWriter;

// Entries added (true) or removed (false) since the changes were last taken; the last
// change of an entry counts.
using VocabChanges = std::map<std::string, bool, std::less<>>;

class VocabList {
public:
    VocabList() = default;
    VocabList(const VocabList& other);
    VocabList& operator=(const VocabList& other);

    // Negative, zero or positive as a sorts before, equal to or after b.
    static int Compare(std::string_view a, std::string_view b);

    // Replaces the content by the lines of a vocabulary file: each line goes through
    // the duplicate rule in file order (the first of several equal lines stays), so the
    // result equals adding the lines one by one. Leaves sorting on.
    void LoadFromBytes(std::string bytes);
    // The file content: every entry followed by CR LF; an empty list gives zero bytes.
    std::string ToBytes() const;
    void WriteTo(AtomicFileWriter& out) const;

    void AddEntry(std::string_view entry);
    // The same list as AddEntry of each entry in turn, in one merge: for many entries
    // at once (an import), where adding them one by one would move the list each time.
    void AddEntries(const std::vector<std::string>& entries);
    int EntryCount() const;
    // Valid until the next change of the vocabulary.
    std::string_view EntryAt(int index) const;
    void PutEntry(int index, std::string_view text);
    void SetSorting(bool on);
    bool Sorted() const { return sorted_; }
    std::vector<std::string> TranslationsOf(std::string_view word) const;

    // The journal of this list's additions and removals since it was loaded or the
    // journal last taken: what a merge with a file changed elsewhere must keep.
    VocabChanges TakeChanges() { return std::exchange(changes_, {}); }

private:
    using Id = EntryStore::Id;
    std::string_view Text(Id id) const { return store_.Text(id); }
    bool Less(Id a, Id b) const { return Compare(Text(a), Text(b)) < 0; }

    EntryStore store_;
    VocabWordIndex index_{store_};
    std::vector<Id> list_;     // the list, in list order
    std::vector<int> changed_; // positions put while sorting was off
    bool sorted_ = true;
    VocabChanges changes_;
};

// The one vocabulary of the program and its file "default.tdv" beside the executable.
extern VocabList Vocab;

// Empties Vocab and loads the vocabulary file when it exists. When the file exists
// but cannot be read, Vocab stays empty, later saves refuse to overwrite the file,
// and the FileError is thrown.
void LoadVocab();
// Writes Vocab to the vocabulary file, atomically.
void SaveVocab();

#pragma once
// The vocabulary: one sorted list of entries "[" + word + "]=" + translation, kept
// in the vocabulary order and free of entries that differ only in letter case.
//
// Vocabulary order: entries compare first folded to lower case with accents removed,
// then folded to lower case (byte order). Two entries compare equal exactly when they
// differ only in letter case; the empty entry sorts first.
//
// Entries live in one byte arena; the list and a word index hold entry ids, so a
// lookup is a binary search and a load sorts once instead of inserting line by line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VocabList {
public:
    // Negative, zero or positive as a sorts before, equal to or after b.
    static int Compare(std::string_view a, std::string_view b);

    // Replaces the content by the lines of a vocabulary file: each line goes through
    // the duplicate rule in file order (the first of several equal lines stays), so the
    // result equals adding the lines one by one. Leaves sorting on.
    void LoadFromBytes(std::string_view bytes);
    // The file content: every entry followed by CR LF; empty list gives zero bytes.
    std::string ToBytes() const;

    void AddEntry(std::string_view entry);
    int EntryCount() const;
    std::string_view EntryAt(int index) const;
    void PutEntry(int index, std::string_view text);
    void SetSorting(bool on);
    bool Sorted() const { return sorted_; }
    std::vector<std::string> TranslationsOf(std::string_view word) const;

private:
    struct Span {
        std::uint32_t offset, length;
    };
    std::string_view Text(std::uint32_t id) const;
    std::uint32_t Store(std::string_view text);
    void IndexInsert(std::uint32_t id);
    void IndexErase(std::uint32_t id);
    void RebuildIndex();

    std::string arena_;               // the bytes of every entry ever stored
    std::vector<Span> spans_;         // entry id -> its bytes in the arena
    std::vector<std::uint32_t> list_; // the list, in list order
    std::vector<std::uint32_t> byWord_; // ids of "[word]=..." entries by word, then order
    std::vector<int> changed_;        // positions put while sorting was off
    bool sorted_ = true;
};

// The one vocabulary of the program and its file "default.tdv" beside the executable.
extern VocabList Vocab;

// Empties Vocab and loads the vocabulary file when it exists. When the file exists
// but cannot be read, Vocab stays empty, later saves refuse to overwrite the file,
// and the FileError is thrown.
void LoadVocab();
// Writes Vocab to the vocabulary file, atomically.
void SaveVocab();

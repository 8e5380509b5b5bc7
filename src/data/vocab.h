#pragma once
// The vocabulary: one sorted list of entries "[" + word + "]=" + translation, kept in
// the vocabulary order (data/vocab_order.h) and free of entries that differ only in
// letter case.
//
// The entries of one word stand together in that order, so a lookup is a binary search
// and a short walk; the program writes its file in that order, so loading it back is
// one check of neighbouring lines instead of a sort.
#include "common/files.h"
#include "data/entry_store.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Entries added (true) or removed (false) since the changes were last taken; the last
// change of an entry counts.
using VocabChanges = std::map<std::string, bool, std::less<>>;
// A frozen copy of the vocabulary's entries, for writing the file on another thread.
using VocabSnapshot = EntrySnapshot;

class VocabList {
public:
    // Negative, zero or positive as a sorts before, equal to or after b.
    static int Compare(std::string_view a, std::string_view b);

    // Replaces the content by the lines of a vocabulary file: each line goes through
    // the duplicate rule in file order (the first of several equal lines stays), so the
    // result equals adding the lines one by one. Leaves sorting on.
    void LoadFromBytes(std::string bytes);
    // The same for a file as read; the entries stay in its buffer. progress is told
    // the share of the lines handled, from 0 to 1, now and then.
    void LoadFromFile(FileBytes file, const std::function<void(double)>& progress = {});
    // True when the last load found the lines in vocabulary order, as the program
    // writes them, and so built the list without sorting.
    bool LoadedInFileOrder() const { return loadedInFileOrder_; }

    // The file content: every entry followed by CR LF; an empty list gives zero bytes.
    std::string ToBytes() const;
    VocabSnapshot Snapshot() const { return store_.Snapshot(); }
    // A copy of the entries without the journal, cheap (the chunks are shared): to look
    // entries up on another thread while this list goes on changing.
    VocabList Lookups() const;

    void AddEntry(std::string_view entry);
    // The same list as AddEntry of each entry in turn, in one merge: for many entries
    // at once (an import), where adding them one by one would move the list each time.
    void AddEntries(const std::vector<std::string>& entries);
    // The same for entries whose order and places were found already (an import's plan,
    // against a copy from Lookups): `inOrder` lists every entry, by its index, in list
    // order, none equal to another, and `places` the index each goes in at. Where those
    // no longer hold (the list changed meanwhile), the entries go in as AddEntries puts
    // them.
    void AddEntriesAt(const std::vector<std::string>& entries,
                      const std::vector<std::uint32_t>& inOrder,
                      const std::vector<std::size_t>& places);
    // For entries in ascending vocabulary order: the index of the first held entry
    // that does not sort before each, found in one walk over the list.
    std::vector<int> LowerBounds(const std::vector<std::string_view>& sorted) const;
    int EntryCount() const;
    // Valid until the next change of the vocabulary.
    std::string_view EntryAt(int index) const;
    void PutEntry(int index, std::string_view text);
    void SetSorting(bool on);
    std::vector<std::string> TranslationsOf(std::string_view word) const;
    // The entry held that is equal to `entry` ignoring letter case (the one AddEntry would
    // keep); nothing when none is.
    std::optional<std::string_view> Find(std::string_view entry) const;

    // The journal of this list's additions and removals since it was loaded or the
    // journal last taken: what a merge with a file changed elsewhere must keep.
    VocabChanges TakeChanges() { return std::exchange(changes_, {}); }

private:
    void SortFileLines(TextArena arena, const std::vector<std::string_view>& lines);

    EntryStore store_;
    std::vector<int> changed_; // positions put while sorting was off
    bool sorted_ = true;
    VocabChanges changes_;
    bool loadedInFileOrder_ = false;
};

// The one vocabulary of the program and its file "default.tdv" beside the executable.
extern VocabList Vocab;

// Empties Vocab and loads the vocabulary file when it exists. When the file exists
// but cannot be read, Vocab stays empty, later saves refuse to overwrite the file,
// and the FileError is thrown.
void LoadVocab();

// Starts loading the vocabulary file as LoadVocab does. A missing or small file is
// loaded at once and false returned. A large one is left to a worker thread: true is
// returned, and Vocab stays as it is until FinishVocabLoad. The worker starts with
// RunVocabLoad (or with FinishVocabLoad), so the caller can show its window first;
// `done` is called on the worker thread when the list is ready.
bool StartVocabLoad(std::function<void()> done);
// Starts the worker of a background load; nothing when it runs already or none waits.
void RunVocabLoad();
// True from a background start until FinishVocabLoad.
bool VocabLoading();
// The share of the background load done, from 0 to 1.
double VocabLoadProgress();
// Waits for the background load (starting it if need be) and makes its list the
// vocabulary. Entries added to
// Vocab meanwhile are added to it, and a save asked for meanwhile is made now. A load
// that failed throws its FileError as LoadVocab does. Does nothing when no load runs.
void FinishVocabLoad();
// A vocabulary file this large is loaded in the background (about 130,000 entries,
// which load at once in some 20 ms).
inline constexpr std::size_t kBackgroundVocabLoadFrom = std::size_t{4} << 20;
// Test-only: the size from which a vocabulary file is loaded in the background.
void SetBackgroundVocabLoadFromForTesting(std::size_t bytes);

// Saves Vocab to the vocabulary file in the background: a snapshot is written by a
// worker thread, atomically; several saves asked for while one is being written become
// one write of the newest list. A refusal (the file could not be read at start-up) is
// thrown at once. A failed write goes to the failure handler, unless a newer save is
// already waiting to try again. While a background load runs, the save waits for it.
void SaveVocab();
// Writes Vocab now, after the background saves, and throws what the write throws. A
// change another program makes meanwhile is merged and the file written again.
void SaveVocabNow();
// Waits until every background save asked for so far has been written, has failed, or
// has found the file changed by another program (it is then merged and written again:
// by the window when it is told, by the next save, or at the latest by the close).
void WaitForVocabSaves();
// Merges the vocabulary file into Vocab when another program changed it, unless a load
// or a save of this program is under way; true when it merged (data/vocab_file_guard.h).
bool MergeVocabFileIfChangedOutside();
// Receives, on the worker thread, what a failed background save threw.
void SetVocabSaveFailureHandler(std::function<void(std::exception_ptr)> handler);

#pragma once
// Keeps the vocabulary file safe across the saves of one run:
// - another program may change the file meanwhile: the file as it then is gets merged
//   with everything this run added and removed since its start, so neither side's
//   additions are lost; a file that looks damaged (emptied, cut off, lacking many
//   entries) never costs this run an entry: the run keeps its list and says so;
// - a write replaces only the version of the file this program last read or wrote:
//   one changed elsewhere meanwhile, even during the write, is merged first;
// - the first write of the run keeps the file as the run found it in "default.tdv.bak"
//   and, once a day, a dated copy in "backups"; a write that would leave fewer than half
//   of the entries keeps the previous version too. The backups hold what this program
//   read at start-up or wrote itself, never a version changed elsewhere.
// A backup that cannot be kept does not keep the vocabulary from being saved.
//
// The merge changes the vocabulary, so it runs on the thread that owns it (the GUI
// thread); the writes may run on a background saver's worker.
#include "data/vocab.h"

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

// The file was just read into `vocab`; `read` is its stamp taken before the read (it
// does not exist when the file was missing). A new run of saves starts here.
void VocabFileLoaded(const std::string& path, const FileStamp& read, VocabList& vocab);

// Before a snapshot of `vocab` is written: refuses a file that must not be replaced
// (throws FileError), merges a change made elsewhere when lookForChange is set (pass it
// only while no write of the file is under way), and takes this run's changes into the
// run's journal. Throws FileError when a changed file cannot be read (it is then not
// replaced).
void PrepareVocabWrite(const std::string& path, VocabList& vocab, bool lookForChange = true);

// How a write of the vocabulary file went.
enum class VocabWrite {
    Written,           // the file holds the entries, and nothing waits to be merged
    WrittenButChanged, // written, but another program changed the file since: merge
    NotWritten,        // another program changed the file first; nothing was written: merge
};
// Writes the entries over the file when it still is the version this program last read
// or wrote, then keeps the backups that are due. Anything but Written is also told to
// the listener (ChangedOutside), so the owner merges and writes again.
VocabWrite WriteVocabFileGuarded(const std::string& path, const VocabSnapshot& entries,
                                 std::time_t now = std::time(nullptr));

// Merges the file into `vocab` when another program changed it since it was last read
// or written; true when it did. Throws FileError when it cannot be read. Only while no
// write of the file is under way.
bool MergeVocabFileIfChanged(const std::string& path, VocabList& vocab);
// True when the last merge left the vocabulary holding what the file lacks (this run's
// entries, or the file looked damaged), so it is to be written again; false when the
// file holds the merge already (a write then would only be echoed back and forth
// between two programs that merge).
bool VocabFileBehind();

// What the window is told. A merge is told on the thread that merged (the owner of the
// vocabulary); the rest on the thread that wrote, which may be a worker.
enum class VocabFileEvent {
    Merged,         // the file had been changed elsewhere; both sides' changes are kept
    BackupFailed,   // a backup could not be kept (detail: why); the save itself went on
    Damaged,        // the file changed elsewhere looked damaged (detail: what was kept)
    ChangedOutside, // a write found the file changed elsewhere: merge and save again
};
void SetVocabFileListener(std::function<void(VocabFileEvent, const std::string& detail)> listener);

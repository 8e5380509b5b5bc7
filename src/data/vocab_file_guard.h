#pragma once
// Keeps the vocabulary file safe across the saves of one run:
// - another program may change the file meanwhile: before a write (and when the window
//   notices the change) the file as it now is gets merged with this run's changes, so
//   neither side's additions or removals are lost;
// - the first write of the run keeps the file as it was in "default.tdv.bak" and, once a
//   day, a dated copy in "backups";
// - a write that would leave fewer than half of the entries keeps the previous file as a
//   dated copy too.
// A backup that cannot be kept does not keep the vocabulary from being saved.
//
// The merge changes the vocabulary, so it runs on the thread that owns it (the GUI
// thread), and only while no write of the file is under way: the file then holds what
// this program last wrote or read. The backups and the bookkeeping of a write run on
// the thread that writes (a background saver's worker).
#include "data/vocab.h"

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

// The file was just read into `vocab` (or found missing).
void VocabFileLoaded(const std::string& path, VocabList& vocab);

// Before a snapshot of `vocab` is written: refuses a file that must not be replaced
// (throws FileError), merges a change made elsewhere when lookForChange is set (pass it
// only while no write of the file is under way), and hands this run's changes over to
// the write. Throws FileError when a changed file cannot be read (it is then not
// replaced).
void PrepareVocabWrite(const std::string& path, VocabList& vocab, bool lookForChange = true);
// Right before a list of `entries` entries replaces the file: keeps the backups.
void KeepVocabBackups(const std::string& path, std::size_t entries,
                      std::time_t now = std::time(nullptr));
// The file now holds a list of `entries` entries.
void VocabFileWritten(const std::string& path, std::size_t entries);

// The two steps before a write, for a write made at once on the owning thread.
void BeforeVocabWrite(const std::string& path, VocabList& vocab,
                      std::time_t now = std::time(nullptr));
inline void VocabFileWritten(const std::string& path, const VocabList& vocab) {
    VocabFileWritten(path, static_cast<std::size_t>(vocab.EntryCount()));
}

// Merges the file into `vocab` when another program changed it since it was last read
// or written; true when it did. Throws FileError when it cannot be read. Only while no
// write of the file is under way.
bool MergeVocabFileIfChanged(const std::string& path, VocabList& vocab);

// What the window is told. A merge is told on the thread that merged (the owner of the
// vocabulary); a failed backup on the thread that wrote, which may be a worker.
enum class VocabFileEvent {
    Merged,       // the file had been changed elsewhere; both sides' changes are kept
    BackupFailed, // a backup could not be kept (detail: why); the save itself went on
};
void SetVocabFileListener(std::function<void(VocabFileEvent, const std::string& detail)> listener);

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
#include "data/vocab.h"

#include <ctime>
#include <functional>
#include <string>

// The file was just read into `vocab` (or found missing).
void VocabFileLoaded(const std::string& path, VocabList& vocab);
// Right before `vocab` replaces the file: merges a change made elsewhere and keeps the
// backups. Throws FileError when a changed file cannot be read (it is then not replaced).
void BeforeVocabWrite(const std::string& path, VocabList& vocab, std::time_t now = std::time(nullptr));
// The file now holds `vocab`.
void VocabFileWritten(const std::string& path, const VocabList& vocab);

// Merges the file into `vocab` when another program changed it since it was last read
// or written; true when it did. Throws FileError when it cannot be read.
bool MergeVocabFileIfChanged(const std::string& path, VocabList& vocab);

// What the window is told, on the thread that saved or merged.
enum class VocabFileEvent {
    Merged,       // the file had been changed elsewhere; both sides' changes are kept
    BackupFailed, // a backup could not be kept (detail: why); the save itself went on
};
void SetVocabFileListener(std::function<void(VocabFileEvent, const std::string& detail)> listener);

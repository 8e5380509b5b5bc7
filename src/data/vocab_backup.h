#pragma once
// The vocabulary's backups beside its file: the file as it was before this run's first
// write in "default.tdv.bak" (one generation), a dated copy at most once a day in the
// folder "backups" (the newest seven kept), a dated copy of the previous version
// whenever one write would leave fewer than half of its entries, and a dated copy of a
// file another program left damaged.
//
// A backup holds a version this program read at start-up or wrote itself, never one
// changed elsewhere. Backups are made after the save they go with (a nearly full disk
// serves the save first), and never by reading the file into memory: the outgoing file
// itself becomes the backup, by a rename and hard links.
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class AtomicFileWriter;

inline constexpr std::string_view kBackupFolderName = "backups";
inline constexpr std::size_t kBackupsKept = 7;

// "default.tdv.2026-12-15": the daily copy of that day.
std::string DailyBackupName(std::string_view fileName, const std::tm& day);
// "default.tdv.2026-12-15_22-40-01.before-shrink": the copy kept before a large shrink.
std::string ShrinkBackupName(std::string_view fileName, const std::tm& when);
// "default.tdv.2026-12-15_22-40-01.damaged": the file as another program left it, when
// it looked damaged.
std::string DamagedCopyName(std::string_view fileName, const std::tm& when);
// Of the names found in the backups folder, those to delete so that the newest `keep`
// backups of the file of each kind stay. Other names are never listed.
std::vector<std::string> BackupsToRemove(std::vector<std::string> names, std::string_view fileName,
                                         std::size_t keep = kBackupsKept);

// True when a write would leave fewer than half of the entries: a sign of a fault.
inline bool IsSuspiciousShrink(std::size_t before, std::size_t after) { return after * 2 < before; }

// The backups one write is to keep.
struct VocabBackupPlan {
    bool run = false;    // "default.tdv.bak": the first write of the run
    bool daily = false;  // the day's copy, unless it exists
    bool shrink = false; // the write leaves fewer than half of the entries
    bool Any() const { return run || daily || shrink; }
};
VocabBackupPlan PlanVocabBackups(const std::string& path, bool firstWriteOfRun,
                                 std::size_t entriesBefore, std::size_t entriesAfter,
                                 std::time_t now);

// Keeps the planned backups of the file at `path` from `version`, a file (under another
// name) that holds the version to keep: hard links into the backups folder (copies on
// a file system without them), then `version` renamed to "default.tdv.bak".
void KeepVocabBackupsFrom(const std::string& path, const std::string& version,
                          const VocabBackupPlan& plan, std::time_t now);
// The same where that version is no file any more (another program changed it in
// place): written once by `write`, then linked.
void KeepVocabBackupsWritten(const std::string& path,
                             const std::function<void(AtomicFileWriter&)>& write,
                             const VocabBackupPlan& plan, std::time_t now);
// Keeps the bytes of a damaged file in the backups folder; returns its full name.
std::string KeepDamagedCopy(const std::string& path, std::string_view bytes, std::time_t now);
// Removes what interrupted backups of the file left in the backups folder.
void RemoveStaleBackupTempFiles(const std::string& path);

#pragma once
// The vocabulary's backups beside its file: the file as it was before this run's first
// write in "default.tdv.bak" (one generation), a dated copy at most once a day in the
// folder "backups" (the newest seven kept), and a dated copy of the previous version
// whenever one write would leave fewer than half of its entries.
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kBackupFolderName = "backups";
inline constexpr std::size_t kBackupsKept = 7;

// "default.tdv.2026-12-15": the daily copy of that day.
std::string DailyBackupName(std::string_view fileName, const std::tm& day);
// "default.tdv.2026-12-15_22-40-01.before-shrink": the copy kept before a large shrink.
std::string ShrinkBackupName(std::string_view fileName, const std::tm& when);
// Of the names found in the backups folder, those to delete so that the newest `keep`
// backups of the file of each kind stay. Other names are never listed.
std::vector<std::string> BackupsToRemove(std::vector<std::string> names, std::string_view fileName,
                                         std::size_t keep = kBackupsKept);

// True when a write would leave fewer than half of the entries: a sign of a fault.
inline bool IsSuspiciousShrink(std::size_t before, std::size_t after) { return after * 2 < before; }

// Copies the file into the backups folder beside it (created when missing) under the
// day's name, unless that day's copy exists, then removes the oldest beyond seven.
void KeepDailyBackup(const std::string& path, std::time_t now);
// Copies the file into the backups folder under a name with the time of day.
void KeepShrinkBackup(const std::string& path, std::time_t now);
// Removes what interrupted backups of the file left in the backups folder.
void RemoveStaleBackupTempFiles(const std::string& path);

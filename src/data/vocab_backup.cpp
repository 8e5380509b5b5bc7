/*
 * Keeps backups of the vocabulary file in a folder beside it: one copy a day named by its date, a
 * time-stamped copy when a save shrinks the list suspiciously, time-stamped copies of damaged
 * files, and a run backup renamed to sit beside the file. PlanVocabBackups decides before a write
 * which of these are due. KeepVocabBackupsWritten then writes the new version once under a
 * temporary name, and KeepVocabBackupsFrom gives that file each backup name. Pruning keeps the
 * newest `keep` backups of each kind, judged from the names alone.
 */
#include "data/vocab_backup.h"

#include "common/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view kShrinkSuffix = ".before-shrink";
constexpr std::string_view kDamagedSuffix = ".damaged";
constexpr std::string_view kTimeOfDay = "%Y-%m-%d_%H-%M-%S";

// strftime returns 0 when the result would not fit in 32 bytes, which gives an empty string; the
// patterns used here produce 10 or 19 characters.
std::string Format(const char* pattern, const std::tm& t) {
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &t);
    return std::string(buffer, n);
}

// True when `text` has the shape of `shape`, where '9' stands for any digit.
bool HasShape(std::string_view text, std::string_view shape) {
    // Example: "12-34" has the shape "99-99", while "1a-34" and "12-345" do not.
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '9' ? !digit : text[i] != shape[i]) return false;
    }
    return true;
}

std::filesystem::path BackupFolder(const std::string& path) {
    return std::filesystem::path(path).parent_path() / kBackupFolderName;
}

std::tm LocalTime(std::time_t now) {
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

void MakeBackupFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directory(BackupFolder(path), ec);
    if (ec) throw FileError(BackupFolder(path).string(), "create", ec.message());
}

// Gives `from`'s file a second name: a hard link, or a copy where the file system has
// none. A name that exists already is left as it is.
void LinkOrCopy(const std::string& from, const std::filesystem::path& to) {
    // errno is read only after link failed. EEXIST means a backup of that name is already there.
    // Any other failure, such as a file system without hard links, falls back to a copy.
    if (::link(from.c_str(), to.c_str()) == 0 || errno == EEXIST) return;
    CopyFileAtomic(from, to.string());
}

void RemoveOldBackups(const std::string& path) {
    const std::filesystem::path folder = BackupFolder(path);
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing folder simply yields no names, so nothing is removed; failed
    // removals are ignored too.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    const std::string fileName = std::filesystem::path(path).filename().string();
    for (const auto& name : BackupsToRemove(std::move(names), fileName))
        std::filesystem::remove(folder / name, ec);
}

} // namespace

std::string DailyBackupName(std::string_view fileName, const std::tm& day) {
    return std::string(fileName) + "." + Format("%Y-%m-%d", day);
}

std::string ShrinkBackupName(std::string_view fileName, const std::tm& when) {
    return std::string(fileName) + "." + Format(kTimeOfDay.data(), when) +
           std::string(kShrinkSuffix);
}

std::string DamagedCopyName(std::string_view fileName, const std::tm& when) {
    return std::string(fileName) + "." + Format(kTimeOfDay.data(), when) +
           std::string(kDamagedSuffix);
}

// A name that does not start with the file name and a dot, or whose rest matches none of the three
// shapes, is never listed for removal.
std::vector<std::string> BackupsToRemove(std::vector<std::string> names, std::string_view fileName,
                                         std::size_t keep) {
    const std::string prefix = std::string(fileName) + ".";
    std::vector<std::string> daily, shrink, damaged;
    for (auto& name : names) {
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        if (HasShape(rest, "9999-99-99")) {
            daily.push_back(std::move(name));
            continue;
        }
        // The two suffixes differ, so a name is sorted into at most one of the two kinds.
        for (auto [suffix, kind] : {std::pair{kShrinkSuffix, &shrink}, {kDamagedSuffix, &damaged}})
            if (rest.ends_with(suffix) &&
                HasShape(rest.substr(0, rest.size() - suffix.size()), "9999-99-99_99-99-99"))
                kind->push_back(std::move(name));
    }
    std::vector<std::string> remove;
    for (auto* kind : {&daily, &shrink, &damaged}) {
        // The digits are fixed-width, so name order is time order. Example: with keep 2 and three
        // daily names, only the first after sorting, the oldest, is removed. With keep 0, every
        // name of a kind is removed.
        std::sort(kind->begin(), kind->end()); // the dates sort as their names
        if (kind->size() > keep)
            remove.insert(remove.end(), kind->begin(),
                          kind->end() - static_cast<std::ptrdiff_t>(keep));
    }
    return remove;
}

VocabBackupPlan PlanVocabBackups(const std::string& path, bool firstWriteOfRun,
                                 std::size_t entriesBefore, std::size_t entriesAfter,
                                 std::time_t now) {
    const std::string fileName = std::filesystem::path(path).filename().string();
    std::error_code ec;
    VocabBackupPlan plan;
    plan.run = firstWriteOfRun;
    // An error while checking counts as absent, so the daily backup is then planned.
    plan.daily = !std::filesystem::exists(
        BackupFolder(path) / DailyBackupName(fileName, LocalTime(now)), ec);
    plan.shrink = IsSuspiciousShrink(entriesBefore, entriesAfter);
    return plan;
}

void KeepVocabBackupsFrom(const std::string& path, const std::string& version,
                          const VocabBackupPlan& plan, std::time_t now) {
    const std::string fileName = std::filesystem::path(path).filename().string();
    // The folder is created, and old backups pruned, only when a linked backup is made.
    if (plan.daily || plan.shrink) {
        MakeBackupFolder(path);
        if (plan.daily)
            LinkOrCopy(version, BackupFolder(path) / DailyBackupName(fileName, LocalTime(now)));
        if (plan.shrink)
            LinkOrCopy(version, BackupFolder(path) / ShrinkBackupName(fileName, LocalTime(now)));
        RemoveOldBackups(path);
    }
    // rename replaces an earlier run backup. Once the rename succeeds, the version no longer
    // exists under its temporary name.
    if (plan.run && ::rename(version.c_str(), (path + std::string(kRunBackupSuffix)).c_str()) != 0)
        throw FileError(path + std::string(kRunBackupSuffix), "write",
                        std::generic_category().message(errno));
}

void KeepVocabBackupsWritten(const std::string& path,
                             const std::function<void(AtomicFileWriter&)>& write,
                             const VocabBackupPlan& plan, std::time_t now) {
    if (!plan.Any()) return;
    // Written once under a name of the program's temporary files, then given the names
    // of the backups.
    const std::string version = path + std::string(kTempMark) + "backup";
    {
        AtomicFileWriter out(version);
        write(out);
        out.Commit();
    }
    // The guard unlinks the temporary version on every way out, including when
    // KeepVocabBackupsFrom throws; after a rename to the run backup, the unlink finds nothing.
    struct Remove {
        const std::string& name;
        ~Remove() { ::unlink(name.c_str()); }
    } remove{version};
    KeepVocabBackupsFrom(path, version, plan, now);
}

std::string KeepDamagedCopy(const std::string& path, std::string_view bytes, std::time_t now) {
    MakeBackupFolder(path);
    const std::string fileName = std::filesystem::path(path).filename().string();
    const std::string copy =
        (BackupFolder(path) / DamagedCopyName(fileName, LocalTime(now))).string();
    // The copy is written before pruning, so it counts among the newest copies kept. The path of
    // the copy is returned.
    WriteFileAtomic(copy, bytes);
    RemoveOldBackups(path);
    return copy;
}

void RemoveStaleBackupTempFiles(const std::string& path) {
    // Only names that begin with the file name and a dot are offered for removal.
    const std::string prefix = std::filesystem::path(path).filename().string() + ".";
    RemoveStaleTempFilesIn(BackupFolder(path).string(),
                           [&prefix](std::string_view name) { return name.starts_with(prefix); });
}

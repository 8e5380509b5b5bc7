#include "data/vocab_backup.h"

#include "common/files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

constexpr std::string_view kShrinkSuffix = ".before-shrink";

std::string Format(const char* pattern, const std::tm& t) {
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &t);
    return std::string(buffer, n);
}

// True when `text` has the shape of `shape`, where '9' stands for any digit.
bool HasShape(std::string_view text, std::string_view shape) {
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

void CopyInto(const std::string& path, const std::filesystem::path& target) {
    std::error_code ec;
    std::filesystem::create_directory(target.parent_path(), ec);
    if (ec) throw FileError(target.parent_path().string(), "create", ec.message());
    WriteFileAtomic(target.string(), ReadWholeFile(path));
}

void RemoveOldBackups(const std::string& path) {
    const std::filesystem::path folder = BackupFolder(path);
    std::vector<std::string> names;
    std::error_code ec;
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
    return std::string(fileName) + "." + Format("%Y-%m-%d_%H-%M-%S", when) +
           std::string(kShrinkSuffix);
}

std::vector<std::string> BackupsToRemove(std::vector<std::string> names, std::string_view fileName,
                                         std::size_t keep) {
    const std::string prefix = std::string(fileName) + ".";
    std::vector<std::string> daily, shrink;
    for (auto& name : names) {
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        if (HasShape(rest, "9999-99-99")) {
            daily.push_back(std::move(name));
        } else if (rest.ends_with(kShrinkSuffix)) {
            rest.remove_suffix(kShrinkSuffix.size());
            if (HasShape(rest, "9999-99-99_99-99-99")) shrink.push_back(std::move(name));
        }
    }
    std::vector<std::string> remove;
    for (auto* kind : {&daily, &shrink}) {
        std::sort(kind->begin(), kind->end()); // the dates sort as their names
        if (kind->size() > keep)
            remove.insert(remove.end(), kind->begin(),
                          kind->end() - static_cast<std::ptrdiff_t>(keep));
    }
    return remove;
}

void KeepDailyBackup(const std::string& path, std::time_t now) {
    if (!FileExists(path)) return;
    const std::string fileName = std::filesystem::path(path).filename().string();
    const std::filesystem::path target =
        BackupFolder(path) / DailyBackupName(fileName, LocalTime(now));
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) return;
    CopyInto(path, target);
    RemoveOldBackups(path);
}

void KeepShrinkBackup(const std::string& path, std::time_t now) {
    if (!FileExists(path)) return;
    const std::string fileName = std::filesystem::path(path).filename().string();
    CopyInto(path, BackupFolder(path) / ShrinkBackupName(fileName, LocalTime(now)));
    RemoveOldBackups(path);
}

void RemoveStaleBackupTempFiles(const std::string& path) {
    const std::string prefix = std::filesystem::path(path).filename().string() + ".";
    RemoveStaleTempFilesIn(BackupFolder(path).string(),
                           [&prefix](std::string_view name) { return name.starts_with(prefix); });
}

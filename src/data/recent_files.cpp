#include "data/recent_files.h"

#include "data/config_names.h"
#include "data/ini_file.h"

#include <algorithm>

namespace {
std::string KeyOf(std::size_t index) { return "file" + std::to_string(index + 1); }
} // namespace

namespace {
// The settings file keeps a value on one line and without surrounding blanks.
bool Storable(const std::string& path) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    return !path.empty() && !blank(path.front()) && !blank(path.back()) &&
           path.find_first_of("\r\n") == std::string::npos;
}
} // namespace

void RecentFiles::Add(const std::string& path) {
    if (!Storable(path)) return;
    Remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kLimit) paths_.resize(kLimit);
}

void RecentFiles::Remove(const std::string& path) { std::erase(paths_, path); }

void RecentFiles::Read(const IniFile& config) {
    paths_.clear();
    for (std::size_t i = 0; i < kLimit; ++i) {
        const std::string path = config.ReadString(kRecentFilesSection, KeyOf(i), "");
        if (!path.empty() && std::ranges::find(paths_, path) == paths_.end())
            paths_.push_back(path);
    }
}

void RecentFiles::Write(IniFile& config) const {
    // Every write saves the file, so only the keys that change are written.
    for (std::size_t i = 0; i < kLimit; ++i) {
        const std::string wanted = i < paths_.size() ? paths_[i] : std::string();
        // An empty value removes the key.
        if (config.ReadString(kRecentFilesSection, KeyOf(i), "") != wanted)
            config.WriteString(kRecentFilesSection, KeyOf(i), wanted);
    }
}

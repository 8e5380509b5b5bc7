#pragma once
// The text files opened last, newest first, kept in "appconfig.ini" in a section of
// their own ("recentfiles": file1=... up to file8=...).
#include <string>
#include <vector>

class IniFile;

class RecentFiles {
public:
    static constexpr std::size_t kLimit = 8;

    const std::vector<std::string>& Paths() const { return paths_; }

    // Puts the path first, moving it up when it is listed already; the oldest beyond
    // the limit drops off. A path the settings file cannot hold as it is (one with a line
    // break, or with blanks at its start or end) is not kept.
    void Add(const std::string& path);
    void Remove(const std::string& path);

    void Read(const IniFile& config);
    // Writes the list over the one in the settings file.
    void Write(IniFile& config) const;

private:
    std::vector<std::string> paths_;
};

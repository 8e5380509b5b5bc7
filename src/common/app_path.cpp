#include "common/app_path.h"

#include <filesystem>

namespace {
std::string& Override() {
    static std::string folder;
    return folder;
}
} // namespace

std::string AppPath() {
    if (!Override().empty()) return Override();
    static const std::string exeFolder = [] {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        std::string dir = ec ? std::filesystem::current_path().string()
                             : exe.parent_path().string();
        return dir.ends_with('/') ? dir : dir + "/";
    }();
    return exeFolder;
}

std::string DataFilePath(std::string_view bareName) { return AppPath() + std::string(bareName); }

void SetAppPathForTesting(const std::string& folder) {
    Override() = folder.empty() || folder.ends_with('/') ? folder : folder + "/";
}

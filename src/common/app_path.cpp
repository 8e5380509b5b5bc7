/*
 * Decides and remembers the folder that data files live in. ChooseDataFolder picks one of three: a
 * named folder, the executable's folder or a per-user folder. UseDataFolder creates the chosen
 * folder and stores it, and AppPath and DataFilePath read the stored value, using the executable's
 * folder while none is stored. The chosen folder and its reason live in function-local statics.
 */
#include "common/app_path.h"

#include "common/files.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

std::string WithSlash(std::string folder) {
    // An empty folder stays empty instead of becoming "/"; "/data" becomes "/data/".
    return folder.empty() || folder.ends_with('/') ? folder : folder + "/";
}

std::string& Chosen() {
    static std::string folder;
    return folder;
}

DataFolderChoice::Reason& ChosenReason() {
    static DataFolderChoice::Reason reason = DataFolderChoice::Reason::BesideProgram;
    return reason;
}

// The desktop entry that an installation puts beside <prefix>/bin.
constexpr std::string_view kInstalledEntry = "../share/applications/tarvenor.desktop";

} // namespace

std::string ExecutableFolder() {
    // Computed once. When /proc/self/exe cannot be read, the current working folder at the first
    // call is used instead.
    static const std::string exeFolder = [] {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return WithSlash(ec ? std::filesystem::current_path().string()
                            : exe.parent_path().string());
    }();
    return exeFolder;
}

std::string AppPath() { return Chosen().empty() ? ExecutableFolder() : Chosen(); }

std::string DataFilePath(std::string_view bareName) { return AppPath() + std::string(bareName); }

bool IsWritableFolder(const std::string& folder) {
    // AT_EACCESS: checked as the file system will check the writes, also for a process
    // whose file-system identity differs from its real one.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

DataFolderChoice ChooseDataFolder(const std::string& namedFolder, const std::string& exeFolder,
                                  const std::string& perUserFolder) {
    using Reason = DataFolderChoice::Reason;
    if (!namedFolder.empty()) return {WithSlash(namedFolder), Reason::CommandLine};
    const std::string beside = WithSlash(exeFolder);
    // An installed program is recognised by the desktop entry in ../share/applications. In that
    // case the per-user folder is used even when the executable's folder is writable.
    const bool installed = FileExists(beside + std::string(kInstalledEntry));
    if (!installed && IsWritableFolder(beside)) return {beside, Reason::BesideProgram};
    return {WithSlash(perUserFolder), Reason::PerUser};
}

void UseDataFolder(const DataFolderChoice& choice) {
    const std::string& folder = choice.folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw FileError(folder, "create the folder", ec.message());
    if (!std::filesystem::is_directory(folder, ec))
        throw FileError(folder, "use the folder", "it is not a folder");
    // Stored absolute and normalised, so a relative folder keeps its meaning after the working
    // folder changes.
    Chosen() = WithSlash(std::filesystem::absolute(folder).lexically_normal().string());
    ChosenReason() = choice.reason;
}

DataFolderChoice::Reason DataFolderReason() { return ChosenReason(); }

void SetAppPathForTesting(const std::string& folder) {
    Chosen() = WithSlash(folder);
    ChosenReason() = DataFolderChoice::Reason::BesideProgram;
}

#pragma once
#include <string>
#include <string_view>

// The data folder, absolute and ending in "/": every data file lives there under a bare
// name. It is the executable's folder until UseDataFolder names another.
std::string AppPath();
// A data file's full name: AppPath followed by its bare name.
std::string DataFilePath(std::string_view bareName);

// The folder of the running executable, absolute and ending in "/".
std::string ExecutableFolder();

// Where the data files go, and why there.
struct DataFolderChoice {
    enum class Reason {
        CommandLine,   // the user named it
        BesideProgram, // the executable's own, writable folder
        PerUser,       // the standard per-user folder: the program is installed
    };
    std::string folder; // absolute, ending in "/"
    Reason reason;
};

// The folder the user named when there is one; otherwise the executable's folder when
// it is writable and the program was not installed with the system's layout (a desktop
// entry in <prefix>/share/applications beside <prefix>/bin), since an installed
// program's folder is nobody's choice for data; otherwise the per-user folder.
DataFolderChoice ChooseDataFolder(const std::string& namedFolder, const std::string& exeFolder,
                                  const std::string& perUserFolder);

// True when the current user may create files in the folder.
bool IsWritableFolder(const std::string& folder);

// Makes the chosen folder (and its parents) when missing and sends AppPath there.
// Throws FileError when it cannot be made or is not a folder.
void UseDataFolder(const DataFolderChoice& choice);
// Why AppPath is where it is.
DataFolderChoice::Reason DataFolderReason();

// Test-only: points AppPath at another folder (a trailing "/" is added when missing);
// an empty folder restores the executable's folder.
void SetAppPathForTesting(const std::string& folder);

#pragma once
// One running copy per data folder. Two copies on one folder would each rewrite the
// vocabulary and the text files at close, and the copy closed last would erase what
// the other had added, so the data folder is locked while the program runs.
#include <QLockFile>
#include <memory>

// Takes the data folder for this copy: the lock returned holds it until it is
// destroyed. A lock left by a copy that no longer runs (killed, crashed) is taken
// over. When another copy holds the folder, this says so plainly (a message box when
// there is a display, one line on standard error) and returns nothing: the caller then
// ends without touching any file. A folder that cannot hold the lock file (read-only)
// is used without one, since nothing can be written there either.
std::unique_ptr<QLockFile> TakeDataFolder();

// The exit status of a copy that ended because another copy holds its data folder.
inline constexpr int kAlreadyRunningExitCode = 3;

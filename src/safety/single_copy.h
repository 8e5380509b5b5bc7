#pragma once
// One running copy per data folder. Two copies on one folder would each rewrite the
// vocabulary and the text files at close, and the copy closed last would erase what
// the other had added, so the data folder is locked while the program runs.

// Takes the data folder for this copy: it is held until ReleaseDataFolder (or the end
// of the process). A lock left by a copy that no longer runs (killed, crashed) is taken
// over. When another copy holds the folder, this says so plainly (a message box when
// there is a display, one line on standard error) and returns false: the caller then
// ends without touching any file. A folder that cannot hold the lock file (read-only)
// is used without one, since nothing can be written there either. Something else
// standing where the lock file goes (a folder named "tarvenor.lock", a file that is no
// lock of this program) is named as what keeps the program from starting.
bool TakeDataFolder();
// Gives the data folder up (its lock file goes): at the end, also at an end that skips
// the rest of the program, such as a signal that arrives while a dialog is open.
void ReleaseDataFolder();

// The exit status of a copy that ended because another copy holds its data folder.
inline constexpr int kAlreadyRunningExitCode = 3;

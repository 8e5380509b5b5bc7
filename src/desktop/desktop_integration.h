#pragma once
// The program as a citizen of the desktop: its name and icon for the window manager,
// the data folder it settled on, and a file named on the command line.
#include <QString>

class QIcon;

// Version, icon and desktop entry name, so the window groups with its menu entry.
void JoinDesktop();
QIcon ProgramIcon();

// Settles the data folder: the one the user named, else the program's own folder when it
// may be used, else the per-user folder. A folder that cannot be used is reported;
// false then, and the program ends.
bool ChooseAndUseDataFolder(const QString& namedFolder);
// The standard per-user data folder (~/.local/share/tarvenor).
QString PerUserDataFolder();
// One line for About: where the data files are and why there.
QString DataFolderDescription();

// Opens the file named on the command line as "Open file" would; a file that cannot be
// opened is reported and the program goes on with the text it had.
void OpenFileFromCommandLine(const QString& path);

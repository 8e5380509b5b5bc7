#pragma once
// Where a window opens: never larger than the screen's available area and never
// reaching beyond it, so its title bar, menu and buttons can always be reached.
#include <string>

class IniFile;

struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The window shrunk to fit the area where needed, then moved the least distance that
// brings it inside.
ScreenRect FitInside(ScreenRect window, ScreenRect area);

// The main window's place as the settings file keeps it.
struct SavedPlace {
    ScreenRect rect;
    bool maximized = false;
    bool operator==(const SavedPlace&) const = default;
};
// Nothing when the section is missing or incomplete, or the size is not positive.
bool ReadSavedPlace(const IniFile& config, SavedPlace& place);
// Writes only the keys that differ from the file.
void WriteSavedPlace(IniFile& config, const SavedPlace& place);

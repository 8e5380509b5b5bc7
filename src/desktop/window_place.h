#pragma once
// Windows on screens of any size: the main window opens where the user left it or
// centred, the dialogs centred on the main window, all inside the available area.
#include "data/window_rules.h"

class QWidget;

// The window's place now (its normal place when maximized).
SavedPlace PlaceOf(const QWidget* window);

// Gives the main window the saved place, fitted to the screens of now, or its first size
// centred on the screen and shrunk to fit. Returns the place applied.
SavedPlace PlaceMainWindow(QWidget* window, const SavedPlace* saved);

// From now on the dialog opens centred on the owner and inside the owner's screen.
void OpenCentredOn(QWidget* dialog, QWidget* owner);
// For a window that stays open beside the owner: it opens centred on the owner the
// first time and where the user left it after that, always inside the owner's screen
// (shrunk to fit when the screen is smaller than the window).
void OpenInsideScreen(QWidget* window, QWidget* owner);

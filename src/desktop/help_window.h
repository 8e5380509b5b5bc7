#pragma once
// Help: a short page on how to work with the program, and the About text.
#include <QString>

class QWidget;

// Shows the page beside the main window (not modal, so the user can follow it while
// working); a second call brings the same window forward.
void ShowHowToUse(QWidget* mainWindow);
QString HowToUseText();

// Name, version, the data folder in use and the licence, as rich text.
QString AboutText();

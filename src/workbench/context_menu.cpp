// The text box's context menu: in-place and bulk replacement of the picked word.
#include "app/umainform.h"

void TfrmMain::PopupMenu1Popup() {}
void TfrmMain::wordmenuClick(QAction*) {}
void TfrmMain::MenuItem2Click() {}
void TfrmMain::MenuItem3Click() {}

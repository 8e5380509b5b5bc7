// Commands on the whole text and on the application: open, double spaces, word
// groups, clearing the marks, exit.
#include "app/umainform.h"

void TfrmMain::ToolButton1Click() {}
void TfrmMain::ToolButton2Click() {}
void TfrmMain::ToolButton6Click() {}
void TfrmMain::btnClearTextClick() {}
void TfrmMain::mnuExitClick() { close(); }
void TfrmMain::mnuFileClick() {}
void TfrmMain::MenuItem4Click() {}

// The translation panel: the picked word's translations and its default.
#include "app/umainform.h"

void TfrmMain::Button1Click() {}
void TfrmMain::Button2Click() {}
void TfrmMain::Button3Click() {}
void TfrmMain::Button4Click() {}
void TfrmMain::ListBox1Click() {}
void TfrmMain::ListBox1DblClick() {}

// The translation pass over the whole text.
#include "app/umainform.h"

void TfrmMain::btnTranslateClick() {}

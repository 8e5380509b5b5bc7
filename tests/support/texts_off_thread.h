#pragma once
// A test program of the whole-text commands runs twice: as it is, and with every text
// counted as large (TARVENOR_TEXTS_OFF_THREAD set, see tests/CMakeLists.txt), so each
// command also goes through the work off the GUI thread and the swap of documents,
// and must give the same text byte for byte.
#include "widgets/text_box.h"

#include <QtGlobal>

inline void TakeTextsOffThreadWhenAsked() {
    if (qEnvironmentVariableIsSet("TARVENOR_TEXTS_OFF_THREAD"))
        TextBox::SetBackgroundTextFromForTesting(0);
}

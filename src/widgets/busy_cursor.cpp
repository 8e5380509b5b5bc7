#include "widgets/busy_cursor.h"

#include <QApplication>

void Wait() {
    if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void NoWait() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

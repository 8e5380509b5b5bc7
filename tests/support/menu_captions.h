#pragma once
// A menu's captions from top to bottom, as the tests compare them.
#include <QAction>
#include <QMenu>
#include <QStringList>

// "-" for a separator.
inline QStringList MenuCaptions(const QMenu* menu) {
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

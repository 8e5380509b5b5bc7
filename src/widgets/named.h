#pragma once
// A widget with its control name as its object name, so tests and screen readers'
// tooling find it by the name the layout gives it.
#include <QString>

template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

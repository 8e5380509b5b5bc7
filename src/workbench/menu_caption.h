#pragma once
// A translation as the caption of a context menu item, and back. A single "&" would
// mark an access key and vanish from the caption, so it is doubled.
#include "app/win1252.h"

#include <QString>
#include <string>

inline QString MenuCaption(const std::string& row) {
    return toQt(row).replace(u'&', QStringLiteral("&&"));
}

inline std::string RowOfCaption(QString caption) {
    return fromQt(caption.replace(QStringLiteral("&&"), QStringLiteral("&")));
}

#include "widgets/layout_font.h"

QFont LayoutFont(const char* family, int pixelSize, bool italic) {
    QFont f(QString::fromLatin1(family));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(true);
    f.setItalic(italic);
    return f;
}

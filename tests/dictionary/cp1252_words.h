#pragma once
// Test words written readably in UTF-8, used as the program holds them, in
// Windows-1252; and Windows-1252 shown as a QString, so that a failed comparison
// prints readably.
#include "common/cp1252.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

inline std::string W(const QString& text) {
    std::string out;
    for (const char32_t c : text.toUcs4()) out += static_cast<char>(CodePointToCp1252(c));
    return out;
}
inline std::string W(const char* utf8) { return W(QString::fromUtf8(utf8)); }

inline QString Q(std::string_view cp1252) {
    QString out;
    for (const char c : cp1252)
        out += QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(c))));
    return out;
}

inline QStringList Q(const std::vector<std::string>& list) {
    QStringList out;
    for (const std::string& s : list) out << Q(s);
    return out;
}

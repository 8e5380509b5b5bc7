/*
 * Converts between Windows-1252 bytes and Qt strings, one character per byte, and keeps line edits
 * to one line of Windows-1252 characters.
 */
#include "app/win1252.h"

#include "common/cp1252.h"
#include "common/text.h"

#include <algorithm>


namespace {
char16_t ToUnicode(unsigned char b) { return static_cast<char16_t>(Cp1252ToCodePoint(b)); }
int ToByte(QChar c) { return CodePointToCp1252(c.unicode()); }
} // namespace

QString toQt(std::string_view bytes) {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        d[i] = QChar(ToUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

std::string fromQt(const QString& text) {
    // Pre-filled with "?", so a character without a Windows-1252 byte stays "?". A character
    // outside the basic plane is two QChars (a surrogate pair), so it gives two.
    std::string out(static_cast<std::size_t>(text.size()), '?');
    for (qsizetype i = 0; i < text.size(); ++i) {
        int b = ToByte(text[i]);
        if (b >= 0) out[static_cast<std::size_t>(i)] = static_cast<char>(b);
    }
    return out;
}

bool IsCp1252Char(QChar c) { return ToByte(c) >= 0; }

QString Cp1252Only(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (!IsCp1252Char(c)) c = QLatin1Char('?');
    return out;
}

QValidator::State Cp1252Validator::validate(QString& input, int& pos) const {
    // Each pass goes through fromQt, so characters Windows-1252 lacks come back as "?".
    const auto oneLine = [](const QString& text) { return toQt(OneLine(fromQt(text))); };
    // The caret stays after the characters that stood before it.
    const qsizetype caret = oneLine(input.left(pos)).size();
    input = oneLine(input);
    pos = static_cast<int>(std::min(caret, input.size()));
    return Acceptable;
}

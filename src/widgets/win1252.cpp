#include "widgets/win1252.h"

#include "common/cp1252.h"
#include "common/text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The UTF-16 unit of every Windows-1252 byte.
constexpr std::array<char16_t, 256> kUnits = [] {
    std::array<char16_t, 256> units{};
    for (unsigned b = 0; b < 256; ++b)
        units[b] = static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(b)));
    return units;
}();

int ToByte(QChar c) { return CodePointToCp1252(c.unicode()); }

} // namespace

// Whole texts pass through here (the text box's content): one allocation, and one
// table look-up or cheap test for nearly every character.
QString toQt(std::string_view bytes, LineBreaks breaks) {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* d = begin;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (breaks == LineBreaks::AsTheyAre) {
        while (p < end) *d++ = kUnits[static_cast<unsigned char>(*p++)];
        return out;
    }
    while (p < end) {
        const auto b = static_cast<unsigned char>(*p++);
        if (b == '\r') {
            if (p < end && *p == '\n') ++p;
            *d++ = u'\n';
        } else {
            *d++ = kUnits[b];
        }
    }
    out.truncate(d - begin);
    return out;
}

std::string fromQt(const QString& text, LineBreaks breaks) {
    const auto n = static_cast<std::size_t>(text.size());
    // Each character gives one byte, a text box's line break two: the spare room pays
    // for the breaks, and grows in the rare text that needs more.
    const std::size_t room = breaks == LineBreaks::TextBox ? n / 16 + 16 : 0;
    std::string out(n + room, '\0');
    std::size_t spare = room;
    char* d = out.data();
    for (const char16_t u :
         std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()), n)) {
        // Latin-1 outside 0x80-0x9F is its own byte: nearly every character of a text.
        if (u < 0x100 && (u < 0x80 || u >= 0xA0)) {
            *d++ = static_cast<char>(u);
        } else if (breaks == LineBreaks::TextBox &&
                   (u == QChar::ParagraphSeparator || u == QChar::LineSeparator)) {
            if (spare == 0) {
                const auto at = static_cast<std::size_t>(d - out.data());
                out.resize(out.size() + room);
                d = out.data() + at;
                spare = room;
            }
            *d++ = '\r';
            *d++ = '\n';
            --spare;
        } else {
            const int b = CodePointToCp1252(u);
            *d++ = b >= 0 ? static_cast<char>(b) : '?';
        }
    }
    out.resize(static_cast<std::size_t>(d - out.data()));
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
    const auto oneLine = [](const QString& text) { return toQt(OneLine(fromQt(text))); };
    // The caret stays after the characters that stood before it.
    const qsizetype caret = oneLine(input.left(pos)).size();
    input = oneLine(input);
    pos = static_cast<int>(std::min(caret, input.size()));
    return Acceptable;
}

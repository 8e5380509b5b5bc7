#include "app/win1252.h"

#include <array>
#include <unordered_map>

namespace {

// Code points of the bytes 0x80-0x9F; the undefined five keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ToUnicode(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b; }

const std::unordered_map<char16_t, unsigned char>& HighReverse() {
    static const auto map = [] {
        std::unordered_map<char16_t, unsigned char> m;
        for (int i = 0; i < 32; ++i) m[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
        return m;
    }();
    return map;
}

// The byte of a character, or -1 when Windows-1252 has none.
int ToByte(QChar c) {
    char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    auto it = HighReverse().find(u);
    return it == HighReverse().end() ? -1 : it->second;
}

} // namespace

QString toQt(std::string_view bytes) {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        d[i] = QChar(ToUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

std::string fromQt(const QString& text) {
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

QValidator::State Cp1252Validator::validate(QString& input, int&) const {
    input = Cp1252Only(input);
    return Acceptable;
}

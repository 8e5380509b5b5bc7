#pragma once
// The Windows-1252 character set: bytes to Unicode code points and back. All 256
// bytes map one to one; the five bytes Windows-1252 leaves undefined map to the code
// points of the same value (U+0081, U+008D, U+008F, U+0090, U+009D), so every byte
// round-trips. Inline, since whole texts pass through here at the Qt boundary.
#include <array>
#include <cstring>

namespace cp1252 {
// Code points of the bytes 0x80-0x9F.
inline constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace cp1252

constexpr char32_t Cp1252ToCodePoint(unsigned char byte) {
    return (byte >= 0x80 && byte < 0xA0) ? cp1252::kHigh[byte - 0x80] : byte;
}

// The byte of a code point, or -1 when Windows-1252 has none.
inline int CodePointToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < cp1252::kHigh.size(); ++i)
        if (cp1252::kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

namespace cp1252 {
// The UTF-8 form of each byte, padded to four bytes so it can be copied whole.
struct Utf8Form {
    char bytes[4];
    unsigned char length;
};
constexpr std::array<Utf8Form, 256> MakeUtf8Forms() {
    std::array<Utf8Form, 256> forms{};
    for (int b = 0; b < 256; ++b) {
        const char32_t c = (b >= 0x80 && b < 0xA0) ? kHigh[static_cast<std::size_t>(b - 0x80)]
                                                   : static_cast<char32_t>(b);
        Utf8Form& f = forms[static_cast<std::size_t>(b)];
        if (c < 0x80) {
            f = {{static_cast<char>(c), 0, 0, 0}, 1};
        } else if (c < 0x800) {
            f = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0, 0},
                 2};
        } else { // every Windows-1252 character lies in the basic plane
            f = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (c & 0x3F)), 0},
                 3};
        }
    }
    return forms;
}
inline constexpr std::array<Utf8Form, 256> kUtf8 = MakeUtf8Forms();
} // namespace cp1252

// Writes the UTF-8 form of one byte at `out`, which has room for four bytes, and returns
// the end of the form (at most three bytes on).
inline char* WriteUtf8Char(char* out, char c) {
    const cp1252::Utf8Form& f = cp1252::kUtf8[static_cast<unsigned char>(c)];
    std::memcpy(out, f.bytes, 4);
    return out + f.length;
}

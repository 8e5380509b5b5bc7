#include "dictionary/hunspell_charset.h"

#include "common/cp1252.h"
#include "common/text.h"

#include <array>
#include <utility>

namespace {

// ISO 8859-15 differs from ISO 8859-1 in eight places.
constexpr std::array<std::pair<unsigned char, char32_t>, 8> kLatin9 = {{{0xA4, 0x20AC},
                                                                        {0xA6, 0x0160},
                                                                        {0xA8, 0x0161},
                                                                        {0xB4, 0x017D},
                                                                        {0xB8, 0x017E},
                                                                        {0xBC, 0x0152},
                                                                        {0xBD, 0x0153},
                                                                        {0xBE, 0x0178}}};

char32_t Latin9ToCodePoint(unsigned char byte) {
    for (const auto& [b, c] : kLatin9)
        if (b == byte) return c;
    return byte;
}

int CodePointToLatin9(char32_t c) {
    for (const auto& [b, cp] : kLatin9) {
        if (cp == c) return b;
        if (b == c) return -1; // the Latin-1 character this place held is gone
    }
    return c <= 0xFF ? static_cast<int>(c) : -1;
}

// The next code point of UTF-8 text at `i`, which moves past it; nullopt for a
// malformed sequence.
std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    if (i + length > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(i + k) & 0x3Fu);
    }
    i += length;
    return c;
}

} // namespace

std::optional<HunspellCharset> HunspellCharset::Named(std::string_view name) {
    std::string n = UCase(Trim(name));
    if (n.starts_with("ISO-")) n.erase(3, 1);
    if (n == "UTF-8" || n == "UTF8") return HunspellCharset(Kind::Utf8);
    if (n == "ISO8859-1") return HunspellCharset(Kind::Latin1);
    if (n == "ISO8859-15") return HunspellCharset(Kind::Latin9);
    return std::nullopt;
}

std::optional<std::string> HunspellCharset::FromCp1252(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char c : text) {
        if (kind_ == Kind::Utf8) {
            char bytes[4];
            out.append(bytes, WriteUtf8Char(bytes, c));
            continue;
        }
        const char32_t cp = Cp1252ToCodePoint(static_cast<unsigned char>(c));
        // The bytes 0x80-0x9F are control characters in ISO 8859, never letters.
        const int b = cp >= 0x80 && cp < 0xA0 ? -1
                      : kind_ == Kind::Latin1 ? (cp <= 0xFF ? static_cast<int>(cp) : -1)
                                              : CodePointToLatin9(cp);
        if (b < 0) return std::nullopt;
        out += static_cast<char>(b);
    }
    return out;
}

std::optional<std::string> HunspellCharset::ToCp1252(std::string_view text) const {
    return Decoded(text, std::nullopt);
}

std::string HunspellCharset::ToCp1252Shown(std::string_view text) const {
    return *Decoded(text, '?');
}

std::optional<std::string> HunspellCharset::Decoded(std::string_view text,
                                                    std::optional<char> missing) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::optional<char32_t> c;
        if (kind_ == Kind::Utf8) {
            c = NextUtf8(text, i);
            if (!c) ++i; // a malformed byte
        } else {
            const auto byte = static_cast<unsigned char>(text[i++]);
            c = kind_ == Kind::Latin9 ? Latin9ToCodePoint(byte) : char32_t{byte};
        }
        const int b = c ? CodePointToCp1252(*c) : -1;
        if (b >= 0) {
            out += static_cast<char>(b);
        } else if (missing) {
            out += *missing;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

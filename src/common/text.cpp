#include "common/text.h"

#include <algorithm>

namespace {

using cp1252::Table;

constexpr Table MakeLowerTable() {
    Table t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<unsigned char>(c + 0x20);
    // À to Þ, except × (0xD7), which has no lower case.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) t[c] = static_cast<unsigned char>(c + 0x20);

    t[0x8A] = 0x9A; // Š
    t[0x8C] = 0x9C; // Œ
    t[0x8E] = 0x9E; // Ž
    t[0x9F] = 0xFF; // Ÿ
    return t;
}

constexpr Table MakeUpperTable(const Table& lower) {
    Table t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 256; ++i)
        if (lower[i] != i) t[lower[i]] = static_cast<unsigned char>(i);
    return t;
}

constexpr Table MakeFoldTable(const Table& lower) {
    Table t = lower;
    auto map = [&t](int from, int to, char base) {
        for (int c = from; c <= to; ++c) t[c] = static_cast<unsigned char>(base);
    };
    map(0xE0, 0xE6, 'a'); // à á â ã ä å æ
    map(0xE7, 0xE7, 'c');
    map(0xE8, 0xEB, 'e');
    map(0xEC, 0xEF, 'i');
    map(0xF0, 0xF0, 'd');
    map(0xF1, 0xF1, 'n');
    map(0xF2, 0xF6, 'o');
    map(0xF8, 0xF8, 'o');
    map(0xF9, 0xFC, 'u');
    map(0xFD, 0xFD, 'y');
    map(0xFF, 0xFF, 'y');
    map(0xDF, 0xDF, 's'); // ß
    map(0x9A, 0x9A, 's');
    map(0x9C, 0x9C, 'o');
    map(0x9E, 0x9E, 'z');
    // Upper-case letters fold through their lower-case form.
    for (int i = 0; i < 256; ++i) t[i] = t[lower[i]];
    return t;
}

} // namespace

namespace {
// The other tables derive from this one at compile time; the exported names are only
// declared const in the header, so they cannot feed a constant expression themselves.
constexpr Table kLowerTable = MakeLowerTable();
} // namespace

namespace cp1252 {
constinit const Table kLower = kLowerTable;
constinit const Table kUpper = MakeUpperTable(kLowerTable);
constinit const Table kFold = MakeFoldTable(kLowerTable);
} // namespace cp1252

namespace {
std::string MapTable(std::string_view s, const Table& table) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}
} // namespace

std::string Repl(std::string_view aText, std::string_view toFind, std::string_view toReplace,
                 std::size_t* replaced) {
    if (replaced) *replaced = 0;
    if (toFind.empty()) return std::string(aText);
    std::string out;
    out.reserve(aText.size());
    std::size_t from = 0;
    for (std::size_t at = aText.find(toFind); at != std::string_view::npos;
         at = aText.find(toFind, from)) {
        out.append(aText.substr(from, at - from));
        out.append(toReplace);
        from = at + toFind.size();
        if (replaced) ++*replaced;
    }
    out.append(aText.substr(from));
    return out;
}

std::string WordGroup(std::string_view phrase) { return Repl(phrase, " ", "_"); }

std::string MarkedTranslation(std::string_view translation) {
    std::string out;
    out.reserve(translation.size() + 2);
    out += kTranslationMark;
    out += translation;
    out += kTranslationMark;
    return out;
}

std::string LCase(std::string_view s) { return MapTable(s, cp1252::kLower); }
std::string UCase(std::string_view s) { return MapTable(s, cp1252::kUpper); }

bool IsLetter(char c) {
    return LCaseChar(c) != c || UCaseChar(c) != c || c == '\xDF' || c == '\xAA' || c == '\xBA';
}

bool HasLetter(std::string_view s) { return std::ranges::any_of(s, IsLetter); }

std::string_view TrimView(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

#pragma once
// Text helpers on 8-bit Windows-1252 strings. Every rule that compares, folds or
// replaces text lives here so the whole program agrees on it.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Every occurrence of toFind replaced by toReplace, found left to right by exact
// comparison, without overlaps; inserted text is not scanned again. An empty toFind
// leaves the text unchanged. `replaced`, when given, receives how many were replaced.
std::string Repl(std::string_view aText, std::string_view toFind, std::string_view toReplace,
                 std::size_t* replaced = nullptr);

namespace cp1252 {
using Table = std::array<unsigned char, 256>;
extern const Table kLower; // upper-case letters to lower case
extern const Table kUpper; // lower-case letters to upper case
extern const Table kFold;  // lower case with the accents removed
} // namespace cp1252

// Case mapping by a fixed Windows-1252 table (A-Z, the accented letters, Š/š, Ž/ž,
// Œ/œ, Ÿ/ÿ), never by the process locale. The length stays.
inline char LCaseChar(char c) {
    return static_cast<char>(cp1252::kLower[static_cast<unsigned char>(c)]);
}
inline char UCaseChar(char c) {
    return static_cast<char>(cp1252::kUpper[static_cast<unsigned char>(c)]);
}
std::string LCase(std::string_view s);
std::string UCase(std::string_view s);

// A letter: a character with a case in Windows-1252 (A-Z, the accented letters, Š, Œ,
// Ž, Ÿ and their lower cases), or ß, ª or º, which have none.
bool IsLetter(char c);
bool HasLetter(std::string_view s);

// Text for a one-line box: each line break (CR LF, LF or CR) becomes one space, so a
// pasted paragraph can never split a vocabulary line, a settings value or a line of
// the text.
std::string OneLine(std::string_view text);

// A word group: the phrase with every space turned into "_", so that it counts as one
// word (the translation pass and word picking take "_" as a word character). The
// length stays.
std::string WordGroup(std::string_view phrase);

// A replaced word stands between two translation marks; a word holding one is never
// looked up again.
inline constexpr char kTranslationMark = '|';
// The translation between translation marks: "|" + translation + "|".
std::string MarkedTranslation(std::string_view translation);

// A character counts as blank for trimming when its code is 32 or less.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
std::string_view TrimView(std::string_view s);
std::string Trim(std::string_view s);

// The primary weight of the vocabulary order: lower case with the accents removed.
inline unsigned char CollationFold(char c) { return cp1252::kFold[static_cast<unsigned char>(c)]; }

// The hash of text keys in unordered containers looked up with a string_view
// (std::equal_to<> beside it), so a lookup allocates nothing.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

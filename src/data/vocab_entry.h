#pragma once
// A vocabulary entry: the line "[" + word + "]=" + translation. The word ends at the
// first "]=", so the translation may itself hold "]=", "|" or spaces. The empty entry
// (left by a removal) and a line of another form (possible only in a file edited by
// hand) have no parts.
#include <optional>
#include <string>
#include <string_view>

// The entry that records a translation of a word, both as given.
std::string TranslationEntry(std::string_view word, std::string_view translation);

// What every entry of the word starts with: "[" + word + "]=".
std::string EntryPrefix(std::string_view word);

// What the vocabulary's own entries are made of: the word ends at the first "]=".
inline constexpr std::string_view kEntryStart = "[";
inline constexpr std::string_view kWordEnd = "]=";

struct EntryParts {
    std::string_view word, translation;
};
std::optional<EntryParts> SplitEntry(std::string_view entry);

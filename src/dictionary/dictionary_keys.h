#pragma once
// How words meet dictionary headwords. FreeDict files are UTF-8, the program's words
// Windows-1252: a headword is keyed by the program's lower-casing of its Windows-1252
// form, so a headword that Windows-1252 cannot hold is simply not reachable.
#include <optional>
#include <string>
#include <string_view>

// The Windows-1252 form of UTF-8 text, or nothing when a character has none (or the
// text is not valid UTF-8): a dictionary never offers a word with "?" in its place.
std::optional<std::string> Cp1252FromUtf8(std::string_view utf8);

// The key a word of the text is looked up by: trimmed and lower-cased, a word group's
// "_" read as the space it stands for ("a_fim_de" finds "a fim de").
std::string DictionaryKey(std::string_view word);

// dictd keeps in its index only the letters, digits and spaces of a headword (unless
// the dictionary says it keeps all characters), and looks words up the same way: so
// "abaixar-se" is found under "abaixarse". Applied to a key, on both sides.
std::string DictdSearchForm(std::string_view key);

// The entries in which a dictd dictionary describes itself ("00-database-short",
// "00databaseinfo", ...), which are no words.
bool IsDictdMetadata(std::string_view key);

#pragma once
// A FreeDict entry read into its parts. The shape, as the dictd files have it:
//
//   casa /ˈkazɐ/ <n>                     the headword line: headword, /IPA/, <grammar>
//   1. house, home (dwelling)            numbered senses, or one unnumbered line each
//   2. household [fig.]                  notes in parentheses or brackets
//            Note: a note on the sense above
//         "an example"  - its translation
//      Synonyms: {lar}, {moradia}        synonyms and "see:" lines name other headwords
//    see: {casas}
//
// Text that is shown stays UTF-8 (the fields say so); the short translations, which
// the program offers as suggestions, are Windows-1252.
#include <string>
#include <string_view>
#include <vector>

struct DictionarySense {
    std::string textUtf8; // as written, without its number
    std::vector<std::string> notesUtf8;
    std::vector<std::string> examplesUtf8;
    // The sense's translations, each a suggestion: see ShortTranslations.
    std::vector<std::string> shortTranslations;
};

struct DictionaryEntry {
    std::string headwordUtf8;
    std::string pronunciationUtf8;        // the IPA, without its slashes; empty when none
    std::vector<std::string> grammarUtf8; // the <...> tags of the headword line
    std::vector<DictionarySense> senses;
    std::vector<std::string> synonymsUtf8; // other headwords of the same meaning
    std::vector<std::string> seeAlsoUtf8;  // related headwords
    std::string textUtf8;                  // the whole entry, as the dictionary has it
};

DictionaryEntry ParseDictionaryEntry(std::string_view textUtf8);

// The short translations of a sense: its text split at commas and semicolons, with
// notes in parentheses, brackets or braces, <tags> and a left-over sense number
// removed, each trimmed (inner runs of blanks made one space); empty ones and
// duplicates dropped, and those with a character Windows-1252 cannot hold (never
// offered with "?" in its place). Windows-1252, in the order written.
std::vector<std::string> ShortTranslations(std::string_view senseUtf8);

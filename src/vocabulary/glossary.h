#pragma once
// The glossary of a text: every distinct word that has a translation, in the order of
// its first occurrence, with the sentence it first appears in. Qt-free.
#include "translation/pass_rules.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// A word of the text ends where the translation pass or word picking would end it, and
// at every blank; a word holding a translation mark ("|") is already translated and
// does not count.
bool IsGlossaryBoundary(char c);

// The distinct words of a text, in lower case.
std::unordered_set<std::string> WordsOfText(std::string_view text);

struct GlossaryEntry {
    enum Source { Fixed, Vocabulary };
    std::string word;        // lower case
    std::string translation; // the fixed one, or the vocabulary's joined by "; "
    Source source = Vocabulary;
    std::string example; // the sentence of the line where the word first appears
};

// A word's translation is its fixed translation for this text when it has one (trimmed,
// not empty), otherwise the vocabulary's translations that are not blank, in
// vocabulary order. Words with neither are left out.
std::vector<GlossaryEntry> BuildGlossary(std::string_view text, const TranslationSources& sources);

// The sentence of `line` around the characters [start, start + length): from after the
// last ".", "!", "?" or "…" followed by a blank before it, to the first such mark at or
// after its end (included), trimmed.
std::string SentenceAround(std::string_view line, std::size_t start, std::size_t length);

// Appends the text to a web page in UTF-8, with & < > and the double quote written as
// HTML's character references.
void AppendHtml(std::string& out, std::string_view text);
// The same written at `out`, which has room for kHtmlRoom bytes per character; returns
// the end of what it wrote.
inline constexpr std::size_t kHtmlRoom = 6; // "&quot;"
char* WriteHtml(char* out, std::string_view text);

// Tab-separated, UTF-8, one word per line: word, translation, example.
std::string GlossaryTsv(const std::vector<GlossaryEntry>& glossary);
// A page for printing (UTF-8): a title and a table of word, translation and example,
// the word set in bold within its example.
std::string GlossaryHtml(const std::vector<GlossaryEntry>& glossary, std::string_view title);

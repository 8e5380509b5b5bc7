#pragma once
// A text with its source for reading and printing: the interlinear text (each source
// word with its translation under it) and the two columns (source and translation
// line by line), as web pages and as tab-separated text. Qt-free.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Where a word's translation comes from when the text holds none for it.
struct GlossSources {
    // The fixed translation under the word as found (as the pass looks it up).
    std::function<std::string(std::string_view word)> fixedTranslation;
    // The default translation ("Translate all as...") of the lower-cased word.
    std::function<std::string(std::string_view lowerWord)> defaultTranslation;
    // The vocabulary's translations of the lower-cased word, in vocabulary order.
    std::function<std::vector<std::string>(const std::string& lowerWord)> knownTranslations;
};

// A word the text holds no translation for is glossed with its fixed translation, else
// its default translation, else its first vocabulary translation, else nothing. Blank
// translations do not count.
std::string GlossOf(std::string_view word, const GlossSources& sources);

// One source word (or the words of a group translated whole) with the punctuation
// that clings to it, and its gloss.
struct GlossedWord {
    std::string source;
    std::string gloss;
    bool spaceBefore = false; // a blank stands between it and the word before
    bool operator==(const GlossedWord&) const = default;
};
using GlossedLine = std::vector<GlossedWord>;

// The source line by line, each word glossed: by the translation the text holds in its
// place (between marks), else as GlossOf says of the word the text holds there (a
// group is looked up as the group), or of the source word where the text holds none.
// Words are paired as the alignment pairs them; the indentation of a line is left out.
std::vector<GlossedLine> InterlinearLines(std::string_view source, std::string_view text,
                                          const GlossSources& sources);

// A page for reading and printing (UTF-8): a title, then the lines, each word over its
// gloss, the words flowing and wrapping as the page's width allows.
std::string InterlinearHtml(const std::vector<GlossedLine>& lines, std::string_view title);
// Takes a page piece by piece, so a page of a long text is never held whole.
using PageOutput = std::function<void(std::string_view piece)>;

// The same page made straight from the source and the text, a line at a time.
void WriteInterlinearHtml(std::string_view source, std::string_view text,
                          const GlossSources& sources, std::string_view title,
                          const PageOutput& write);
std::string InterlinearHtml(std::string_view source, std::string_view text,
                            const GlossSources& sources, std::string_view title);

// Source and translation line by line: paired lines side by side, a line found only in
// the source or only in the text beside an empty one. The translation is the text's
// line without its translation marks.
// take(source, translation) is called for each row in order; its views last until the
// next call.
void ForEachTwoColumnRow(std::string_view source, std::string_view text,
                         const std::function<void(std::string_view, std::string_view)>& take);
struct TwoColumnRow {
    std::string source, translation;
    bool operator==(const TwoColumnRow&) const = default;
};
std::vector<TwoColumnRow> TwoColumnRows(std::string_view source, std::string_view text);

// Tab-separated, UTF-8, one row per line and no header line: source, translation.
void WriteTwoColumnTsv(std::string_view source, std::string_view text, const PageOutput& write);
std::string TwoColumnTsv(std::string_view source, std::string_view text);
// A page for printing (UTF-8): a title and a table of the two columns.
void WriteTwoColumnHtml(std::string_view source, std::string_view text, std::string_view title,
                        const PageOutput& write);
std::string TwoColumnHtml(std::string_view source, std::string_view text, std::string_view title);

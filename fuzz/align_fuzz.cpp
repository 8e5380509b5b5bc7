// A source line and its line in the text (the input's first line and the rest): the
// quick way of pairing a line as a pass leaves it finds the words that cutting the text
// finds, the interlinear line loses and repeats none of the source's characters, the web
// page made in blocks is the page made line by line, and every string of the PDF ends
// where it should, whatever the words hold.
#include "common/files.h"
#include "common/text.h"
#include "fuzz_check.h"
#include "parallel/alignment_rules.h"
#include "parallel/parallel_export_rules.h"
#include "parallel/pdf_document.h"

#include <string>
#include <vector>

namespace {

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (!IsBlank(c)) out += c;
    return out;
}

// The strings in the PDF's content streams: none holds an unescaped parenthesis, and
// none is left open.
bool StringsClosed(std::string_view pdf) {
    constexpr std::string_view kStart = ">>\nstream\n", kEnd = "\nendstream";
    for (std::size_t at = pdf.find(kStart); at != std::string_view::npos;
         at = pdf.find(kStart, at)) {
        at += kStart.size();
        const std::size_t end = pdf.find(kEnd, at);
        if (end == std::string_view::npos) return false;
        bool inString = false;
        for (std::size_t i = at; i < end; ++i) {
            const char c = pdf[i];
            if (inString) {
                if (c == '\\')
                    ++i;
                else if (c == '(')
                    return false;
                else if (c == ')')
                    inString = false;
            } else if (c == ')') {
                return false;
            } else if (c == '(') {
                inString = true;
            }
        }
        if (inString) return false;
        at = end + kEnd.size();
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = AsText(data, size);
    const std::size_t cut = std::min(input.find('\n'), input.size());
    const std::string source = OneLine(input.substr(0, cut));
    const std::string text = OneLine(input.substr(std::min(cut + 1, input.size())));

    std::vector<TranslationInPlace> translations;
    if (WordForWordTranslations(source, text, translations)) {
        const std::vector<AlignedToken> s = AlignmentTokens(source), t = AlignmentTokens(text);
        std::size_t i = 0;
        ForEachWordInPlace(source, translations,
                           [&](std::size_t from, std::size_t to, const TranslationInPlace* in) {
                               FUZZ_CHECK(i < s.size() && i < t.size());
                               FUZZ_CHECK(from == s[i].start && to == s[i].start + s[i].length &&
                                          !s[i].translated && (in != nullptr) == t[i].translated);
                               FUZZ_CHECK(in ? in->textFrom == t[i].start &&
                                                   in->textTo == t[i].start + t[i].length
                                             : text.compare(t[i].start, t[i].length, source, from,
                                                            to - from) == 0);
                               ++i;
                           });
        FUZZ_CHECK(i == s.size() && i == t.size());
    }

    const GlossSources none{[](std::string_view) { return std::string(); },
                            [](std::string_view) { return std::string(); },
                            [](const std::string&) { return std::vector<std::string>(); }};
    std::string pieces;
    for (const GlossedLine& line : InterlinearLines(source, text, none))
        for (std::size_t i = 0; i < line.size(); ++i) {
            FUZZ_CHECK(!TrimView(line[i].source).empty());
            FUZZ_CHECK(i > 0 || !line[i].spaceBefore);
            pieces += line[i].source;
        }
    FUZZ_CHECK(WithoutBlanks(pieces) == WithoutBlanks(source));

    FUZZ_CHECK(InterlinearHtml(source, text, none, "t") ==
               InterlinearHtml(InterlinearLines(source, text, none), "t"));
    PdfFaces faces;
    faces.words.fill(500);
    faces.glosses.fill(400);
    std::string pdf;
    WriteInterlinearPdfDocument(source, text, none, faces, "t",
                                [&pdf](std::string_view piece) { pdf += piece; });
    FUZZ_CHECK(StringsClosed(pdf));
    return 0;
}

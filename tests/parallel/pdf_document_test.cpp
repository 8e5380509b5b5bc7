// The interlinear PDF as written by hand: a document whose table of objects a reader
// can follow, and rows that place each gloss under its word.
#include "parallel/pdf_document.h"

#include <QtTest>
#include <cstdlib>
#include <regex>
#include <string>

using namespace std::string_literals;

namespace {

// Every character half the size wide: an 11-point word is 5.5 points a character, an
// 8.5-point gloss 4.25.
PdfFaces EvenFaces() {
    PdfFaces faces;
    faces.words.fill(500);
    faces.glosses.fill(500);
    return faces;
}

GlossSources Sources() {
    return {[](std::string_view) { return std::string(); },
            [](std::string_view) { return std::string(); },
            [](const std::string& word) {
                if (word == "casa") return std::vector<std::string>{"house"};
                if (word == "e") return std::vector<std::string>{"and"};
                return std::vector<std::string>{};
            }};
}

std::string Pdf(const std::string& source, const std::string& text) {
    std::string pdf;
    WriteInterlinearPdfDocument(source, text, Sources(), EvenFaces(), "Caf\xE9",
                                [&pdf](std::string_view piece) { pdf += piece; });
    return pdf;
}

long long NumberAfter(const std::string& pdf, const std::string& key, std::size_t from = 0) {
    const std::size_t at = pdf.find(key, from);
    return at == std::string::npos ? -1 : std::atoll(pdf.c_str() + at + key.size());
}

} // namespace

class PdfDocumentTest : public QObject {
    Q_OBJECT
private slots:
    // Each object stands where the table says, each stream is as long as it says, and
    // the page tree counts the pages there are.
    void documentCanBeFollowed() {
        std::string text;
        for (int i = 0; i < 200; ++i) text += "A casa " + std::to_string(i) + ".\r\n";
        const std::string pdf = Pdf(text, text);
        QVERIFY(pdf.starts_with("%PDF-1.4\n"));
        QVERIFY(pdf.ends_with("%%EOF\n"));
        const auto xref = static_cast<std::size_t>(NumberAfter(pdf, "startxref\n"));
        QVERIFY(pdf.compare(xref, 5, "xref\n") == 0);
        const long long objects = NumberAfter(pdf, "xref\n0 ");
        QCOMPARE(NumberAfter(pdf, "/Size "), objects);
        std::size_t entry = pdf.find("65535 f \n", xref) + 9;
        for (long long n = 1; n < objects; ++n, entry += 20) {
            const auto offset = static_cast<std::size_t>(std::atoll(pdf.c_str() + entry));
            const std::string head = std::to_string(n) + " 0 obj\n";
            QVERIFY2(pdf.compare(offset, head.size(), head) == 0, head.c_str());
        }
        int streams = 0;
        for (std::size_t at = pdf.find("/Length "); at != std::string::npos;
             at = pdf.find("/Length ", at + 1), ++streams) {
            const long long length = NumberAfter(pdf, "/Length ", at);
            const std::size_t data = pdf.find("stream\n", at) + 7;
            QVERIFY(pdf.compare(data + static_cast<std::size_t>(length), 10, "\nendstream") == 0);
        }
        int pages = 0;
        for (std::size_t at = pdf.find("/Type /Page "); at != std::string::npos;
             at = pdf.find("/Type /Page ", at + 1))
            ++pages;
        QVERIFY(pages > 1);
        QCOMPARE(streams, pages);
        QCOMPARE(NumberAfter(pdf, "/Count "), pages);
        QVERIFY(pdf.find("/Title <FEFF00430061006600e9>") != std::string::npos); // "Café"
        QCOMPARE(NumberAfter(Pdf("", ""), "/Count "), 1);                        // the title alone
    }

    // A row of words and the row of their glosses under it: each gloss moved to where its
    // word starts, the words apart by one and a half spaces (the width the document gives
    // the words' space, so they share a string), the gap a word wider than its gloss
    // leaves kept in the glosses' row, and the marks of the format escaped.
    void glossesStandUnderTheirWords_data() {
        QTest::addColumn<std::string>("source");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("words");
        QTest::addColumn<std::string>("glosses");
        // "A" is 5.5 points wide, a space 5.5 and the gap one and a half of them: "casa"
        // starts at 5.5 + 8.25 = 13.75, one gap after the pen, and 1618 thousandths of
        // 8.5 points from the start of the glosses' row.
        QTest::newRow("a glossed word after one without") << "A casa"s
                                                          << "A casa"s
                                                          << "[(A casa)]"s
                                                          << "[-1618(house)]"s;
        // "casa" (22 points) is wider than "house" (21.25): "lovely" starts at 22 + 8.25,
        // 9 points after the end of "house".
        QTest::newRow("a translation held by the text") << "casa linda"s
                                                        << "casa |lovely|"s
                                                        << "[(casa linda)]"s
                                                        << "[(house)-1059(lovely)]"s;
        // "and" (12.75 points) is wider than "e" (5.5): "casa" starts at 12.75 + 8.25 = 21,
        // 15.5 points after the pen, and 8.25 after the end of "and".
        QTest::newRow("a gloss wider than its word") << "e casa"s
                                                     << "e casa"s
                                                     << "[(e)-1409(casa)]"s
                                                     << "[(and)-971(house)]"s;
        QTest::newRow("parentheses and a backslash") << "(a\\b)"s
                                                     << "(a\\b)"s
                                                     << "[(\\(a\\\\b\\))]"s
                                                     << ""s;
    }
    void glossesStandUnderTheirWords() {
        QFETCH(std::string, source);
        QFETCH(std::string, text);
        QFETCH(std::string, words);
        QFETCH(std::string, glosses);
        const std::string pdf = Pdf(source, text);
        QVERIFY2(pdf.find("Td " + words + " TJ") != std::string::npos, pdf.c_str());
        const bool hasGlosses = pdf.find("/F2 8.5 Tf") != std::string::npos;
        QCOMPARE(hasGlosses, !glosses.empty());
        if (hasGlosses)
            QVERIFY2(pdf.find("Td " + glosses + " TJ") != std::string::npos, pdf.c_str());
    }

    // A line longer than the page is wide goes on in rows under each other.
    void longLineWraps() {
        std::string line;
        for (int i = 0; i < 40; ++i) line += "casa ";
        const std::string pdf = Pdf(line, line);
        const std::regex words(R"(BT /F1 11 Tf 51\.02 ([0-9.]+) Td)");
        std::vector<double> heights;
        for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), words);
             it != std::sregex_iterator(); ++it)
            heights.push_back(std::stod((*it)[1]));
        QVERIFY(heights.size() >= 2);
        for (std::size_t i = 1; i < heights.size(); ++i) QVERIFY(heights[i] < heights[i - 1]);
    }
};

QTEST_APPLESS_MAIN(PdfDocumentTest)
#include "pdf_document_test.moc"

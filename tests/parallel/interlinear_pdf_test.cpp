// The interlinear text as a PDF with the faces' real widths: its pages follow the text's
// length, and a write that fails is reported.
#include "common/files.h"
#include "parallel/interlinear_pdf.h"

#include <QtTest>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

GlossSources Sources() {
    return {[](std::string_view) { return std::string(); },
            [](std::string_view) { return std::string(); },
            [](const std::string& word) {
                return word == "casa" ? std::vector<std::string>{"house"}
                                      : std::vector<std::string>{};
            }};
}

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "A casa " + std::to_string(i) + " e |the| jardim.\r\n";
    return text;
}

std::string Pdf(const std::string& source, const std::string& text) {
    std::string pdf;
    WriteInterlinearPdf(source, text, Sources(), "t",
                        [&pdf](std::string_view piece) { pdf += piece; });
    return pdf;
}

int Pages(const std::string& pdf) {
    const std::size_t at = pdf.find("/Count ");
    return at == std::string::npos ? 0 : std::atoi(pdf.c_str() + at + 7);
}

} // namespace

class InterlinearPdfTest : public QObject {
    Q_OBJECT
private slots:
    void pagesFollowTheText() {
        const std::string shortText = Pdf(Lines(3), Lines(3));
        QVERIFY(shortText.starts_with("%PDF-"));
        QCOMPARE(Pages(shortText), 1);
        // A row of a word over its gloss is about a centimetre: 300 lines fill pages.
        const int pages = Pages(Pdf(Lines(300), Lines(300)));
        QVERIFY2(pages >= 5 && pages <= 30, qPrintable(QString::number(pages)));
    }

    void failedWriteIsThrown() {
        std::size_t taken = 0;
        const PageOutput failing = [&taken](std::string_view piece) {
            if (taken + piece.size() > 1000) throw std::runtime_error("the disk is full");
            taken += piece.size();
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, WriteInterlinearPdf(Lines(300), Lines(300),
                                                                         Sources(), "t", failing));
    }
};

QTEST_MAIN(InterlinearPdfTest)
#include "interlinear_pdf_test.moc"

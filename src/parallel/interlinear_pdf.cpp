#include "parallel/interlinear_pdf.h"

#include "common/cp1252.h"
#include "parallel/pdf_document.h"

#include <QFont>
#include <QRawFont>
#include <cmath>

namespace {

// The widths of a face that matches Times in its widths (FreeSerif comes from a Times
// twin), for each Windows-1252 character, in thousandths of the size.
CharWidths WidthsOf(bool italic) {
    QFont font(QStringLiteral("FreeSerif"));
    font.setItalic(italic);
    font.setPixelSize(1000);
    const QRawFont face = QRawFont::fromFont(font);
    CharWidths widths{};
    for (int byte = 32; byte < 256; ++byte) {
        const QVector<quint32> glyphs = face.glyphIndexesForString(QString(
            QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(byte))))));
        const QVector<QPointF> advances = face.advancesForGlyphIndexes(glyphs);
        double width = 0;
        for (const QPointF& advance : advances) width += advance.x();
        widths[static_cast<std::size_t>(byte)] = static_cast<int>(std::lround(width));
    }
    return widths;
}

PdfFaces MeasureFaces() {
    PdfFaces faces;
    faces.words = WidthsOf(false);
    faces.glosses = WidthsOf(true);
    return faces;
}

} // namespace

void WriteInterlinearPdf(std::string_view source, std::string_view text,
                         const GlossSources& sources, std::string_view title,
                         const PageOutput& write) {
    static const PdfFaces faces = MeasureFaces(); // the same for every document
    WriteInterlinearPdfDocument(source, text, sources, faces, title, write);
}

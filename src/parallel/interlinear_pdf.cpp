#include "parallel/interlinear_pdf.h"

#include "widgets/win1252.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>

namespace {

QFont Font(double points, bool italic = false, bool bold = false) {
    QFont font(QStringLiteral("FreeSerif"));
    font.setPointSizeF(points);
    font.setItalic(italic);
    font.setBold(bold);
    return font;
}

// A font as the page draws it: its glyphs, for a word measured once however often the
// text repeats it. Drawing each word as text shaped it anew, twice (measured, then
// drawn), which took most of a long text's time.
class PageFont {
public:
    PageFont(const QFont& font, const QPdfWriter& writer)
        : font_(QRawFont::fromFont(font)), metrics_(font, &writer) {
        // The writer's own units, which the page is laid out in.
        font_.setPixelSize(font.pointSizeF() * writer.resolution() / 72.0);
    }

    struct Word {
        QVector<quint32> glyphs;
        QVector<QPointF> offsets; // each glyph's from the word's start
        double width = 0;
    };
    const Word& Of(const std::string& text) {
        auto found = words_.find(text);
        if (found != words_.end()) return found->second;
        Word word;
        word.glyphs = font_.glyphIndexesForString(toQt(text));
        const QVector<QPointF> advances =
            font_.advancesForGlyphIndexes(word.glyphs, QRawFont::KernedAdvances);
        word.offsets.reserve(advances.size());
        for (const QPointF& advance : advances) {
            word.offsets.push_back({word.width, 0});
            word.width += advance.x();
        }
        return words_.emplace(text, std::move(word)).first->second;
    }

    const QRawFont& Raw() const { return font_; }
    const QFontMetricsF& Metrics() const { return metrics_; }

private:
    QRawFont font_;
    QFontMetricsF metrics_;
    std::unordered_map<std::string, Word> words_;
};

// A row of words in one font, drawn at once.
class GlyphRow {
public:
    void Add(const PageFont::Word& word, QPointF at) {
        glyphs_ += word.glyphs;
        for (const QPointF& offset : word.offsets) positions_.push_back(at + offset);
    }
    void Draw(QPainter& painter, const QRawFont& font) {
        if (glyphs_.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        painter.drawGlyphRun(QPointF(0, 0), run);
        glyphs_.clear();
        positions_.clear();
    }

private:
    QVector<quint32> glyphs_;
    QVector<QPointF> positions_;
};

// Writes words over glosses from the top of a page down, on new pages as needed.
class PageWriter {
public:
    PageWriter(QPdfWriter& writer, QPainter& painter)
        : writer_(writer), painter_(painter), source_(Font(11), writer),
          gloss_(Font(8.5, true), writer),
          rowHeight_(source_.Metrics().height() + gloss_.Metrics().height()),
          space_(source_.Metrics().horizontalAdvance(QLatin1Char(' ')) * 1.5),
          width_(painter.viewport().width()), height_(painter.viewport().height()) {}

    void Title(const QString& title) {
        const QFont font = Font(15, false, true);
        const QFontMetricsF metrics(font, &writer_);
        painter_.setFont(font);
        painter_.drawText(QPointF(0, metrics.ascent()), title);
        y_ = metrics.height() * 1.8;
    }

    void Line(const GlossedLine& line) {
        NewPageUnlessRoom();
        double x = 0;
        for (const GlossedWord& word : line) {
            const PageFont::Word& source = source_.Of(word.source);
            const PageFont::Word& gloss = gloss_.Of(word.gloss);
            const double width = std::max(source.width, gloss.width);
            if (word.spaceBefore && x > 0) x += space_;
            if (x > 0 && x + width > width_) { // on to the next row
                DrawRow();
                y_ += rowHeight_ * 1.15;
                NewPageUnlessRoom();
                x = 0;
            }
            sourceRow_.Add(source, QPointF(x, y_ + source_.Metrics().ascent()));
            glossRow_.Add(gloss,
                          QPointF(x, y_ + source_.Metrics().height() + gloss_.Metrics().ascent()));
            x += width;
        }
        DrawRow();
        y_ += rowHeight_ * (line.empty() ? 0.6 : 1.6);
    }

private:
    void DrawRow() {
        sourceRow_.Draw(painter_, source_.Raw());
        glossRow_.Draw(painter_, gloss_.Raw());
    }
    void NewPageUnlessRoom() {
        if (y_ + rowHeight_ <= height_ || y_ == 0) return;
        writer_.newPage();
        y_ = 0;
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    PageFont source_, gloss_;
    GlyphRow sourceRow_, glossRow_;
    double rowHeight_, space_, width_, height_;
    double y_ = 0;
};

} // namespace

namespace {

// Hands what the PDF writer writes on to a PageOutput. What that throws is kept, and the
// write reported failed, for the toolkit's code in between does not pass exceptions on.
class OutputDevice : public QIODevice {
public:
    explicit OutputDevice(const PageOutput& write) : write_(write) { open(WriteOnly); }
    void ThrowWhatFailed() const {
        if (failed_) std::rethrow_exception(failed_);
    }

protected:
    qint64 writeData(const char* data, qint64 size) override {
        if (failed_) return -1;
        try {
            write_({data, static_cast<std::size_t>(size)});
            return size;
        } catch (...) {
            failed_ = std::current_exception();
            return -1;
        }
    }
    qint64 readData(char*, qint64) override { return -1; }

private:
    const PageOutput& write_;
    std::exception_ptr failed_;
};

} // namespace

void WriteInterlinearPdf(std::string_view source, std::string_view text,
                         const GlossSources& sources, const QString& title,
                         const PageOutput& write) {
    OutputDevice out(write);
    {
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tarvenor Translation Desktop"));
        QPainter painter(&writer);
        PageWriter pages(writer, painter);
        pages.Title(title);
        ForEachInterlinearLine(source, text, sources,
                               [&pages](const GlossedLine& line) { pages.Line(line); });
    }
    out.ThrowWhatFailed();
}

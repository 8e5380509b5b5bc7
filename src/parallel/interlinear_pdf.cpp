#include "parallel/interlinear_pdf.h"

#include "widgets/win1252.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace {

QFont Font(double points, bool italic = false, bool bold = false) {
    QFont font(QStringLiteral("FreeSerif"));
    font.setPointSizeF(points);
    font.setItalic(italic);
    font.setBold(bold);
    return font;
}

// Writes words over glosses from the top of a page down, on new pages as needed.
class PageWriter {
public:
    PageWriter(QPdfWriter& writer, QPainter& painter)
        : writer_(writer), painter_(painter), source_(Font(11)), gloss_(Font(8.5, true)),
          sourceMetrics_(source_, &writer), glossMetrics_(gloss_, &writer),
          rowHeight_(sourceMetrics_.height() + glossMetrics_.height()),
          space_(sourceMetrics_.horizontalAdvance(QLatin1Char(' ')) * 1.5),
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
            const QString source = toQt(word.source), gloss = toQt(word.gloss);
            const double width = std::max(sourceMetrics_.horizontalAdvance(source),
                                          glossMetrics_.horizontalAdvance(gloss));
            if (word.spaceBefore && x > 0) x += space_;
            if (x > 0 && x + width > width_) { // on to the next row
                y_ += rowHeight_ * 1.15;
                NewPageUnlessRoom();
                x = 0;
            }
            painter_.setFont(source_);
            painter_.drawText(QPointF(x, y_ + sourceMetrics_.ascent()), source);
            painter_.setFont(gloss_);
            painter_.drawText(QPointF(x, y_ + sourceMetrics_.height() + glossMetrics_.ascent()),
                              gloss);
            x += width;
        }
        y_ += rowHeight_ * (line.empty() ? 0.6 : 1.6);
    }

private:
    void NewPageUnlessRoom() {
        if (y_ + rowHeight_ <= height_ || y_ == 0) return;
        writer_.newPage();
        y_ = 0;
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    QFont source_, gloss_;
    QFontMetricsF sourceMetrics_, glossMetrics_;
    double rowHeight_, space_, width_, height_;
    double y_ = 0;
};

} // namespace

QByteArray InterlinearPdf(const std::vector<GlossedLine>& lines, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tarvenor Translation Desktop"));
        QPainter painter(&writer);
        PageWriter pages(writer, painter);
        pages.Title(title);
        for (const GlossedLine& line : lines) pages.Line(line);
    }
    return bytes;
}

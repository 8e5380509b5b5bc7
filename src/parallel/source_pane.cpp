#include "parallel/source_pane.h"

#include "common/files.h"
#include "common/text.h"
#include "widgets/list_box.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

namespace {

// The lines are paired again this long after the text's lines last changed, so typing
// and a run of commands cost one pairing.
constexpr int kRealignDelayMs = 150;
// A text from this size on is paired on a worker thread: the pane shows the lines in
// order meanwhile, and looks for the result this often.
constexpr std::size_t kLargeText = 512 * 1024;
constexpr int kPollMs = 15;
// A line of the source is drawn from its first this many characters: more never fit
// beside a screen's lines, and a long line would cost its whole layout at every paint.
constexpr std::size_t kMostDrawn = 4000;
// The source lines a tooltip names where the text no longer holds them.
constexpr std::size_t kMostMissingShown = 8;

QString Lines(int n) {
    return n == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(n);
}

} // namespace

SourcePane::SourcePane(TextBox* box, SourceFinder findSource, QWidget* parent)
    : QFrame(parent), box_(box), findSource_(std::move(findSource)) {
    setFrameStyle(box->frameStyle());
    setFont(box->font());
    setPalette(box->palette());
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Source"));
    // Half of the width beside the text box, however long the lines are.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    realign_.setSingleShot(true);
    realign_.setInterval(kRealignDelayMs);
    connect(&realign_, &QTimer::timeout, this, &SourcePane::RealignSoon);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &SourcePane::PollPairing);
    WatchDocument();
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, &SourcePane::MarkCaretLine);
    // The text box paints after every scroll, edit and change of its width: the pane
    // follows each of them.
    box->viewport()->installEventFilter(this);
    hide();
}

QColor SourcePane::CaretLineColour() { return {222, 216, 176}; }

void SourcePane::SetShown(bool shown) {
    shown_ = shown;
    setVisible(shown);
    if (!shown) {
        realign_.stop();
        SetCaretLineMark(false);
        return;
    }
    if (outOfDate_ || blocksAligned_ != box_->document()->blockCount()) RealignSoon();
    MarkCaretLine();
}

void SourcePane::WatchDocument() {
    if (watched_) disconnect(watched_, nullptr, this, nullptr);
    watched_ = box_->document();
    connect(watched_, &QTextDocument::contentsChange, this, &SourcePane::TextChanged);
}

void SourcePane::TextChanged(int from, int /*removed*/, int added) {
    const QTextDocument* doc = box_->document();
    // An edit inside one line leaves every line beside its source line; a new text
    // (an opened file) may have another source, however many lines it has.
    const bool wholeText = from == 0 && added + 1 >= doc->characterCount();
    if (!wholeText && doc->blockCount() == blocksAligned_ &&
        doc->findBlock(from) == doc->findBlock(from + added))
        return;
    outOfDate_ = true;
    if (shown_) realign_.start();
}

void SourcePane::SourceChanged() {
    outOfDate_ = true;
    if (shown_) realign_.start();
}

void SourcePane::Realign() {
    if (pending_.valid()) { // its text is out of date
        pending_.wait();
        pending_ = {};
        poll_.stop();
    }
    TakeSource();
    alignment_ = AlignLines(sourceLines_, SplitLines(snapshot_));
    snapshot_.clear();
    Aligned();
}

void SourcePane::RealignSoon() {
    if (pending_.valid()) { // once the pairing under way is done
        outOfDate_ = true;
        return;
    }
    TakeSource();
    if (!hasSource_ || snapshot_.size() < kLargeText) {
        alignment_ = AlignLines(sourceLines_, SplitLines(snapshot_));
        snapshot_.clear();
        Aligned();
        return;
    }
    // Side by side in order until the pairing comes back.
    const auto textLines = static_cast<std::size_t>(box_->document()->blockCount());
    if (alignment_.sourceOfText.size() != textLines ||
        alignment_.textOfSource.size() != sourceLines_.size()) {
        alignment_ = LineAlignment{};
        for (std::size_t i = 0; i < textLines; ++i)
            alignment_.sourceOfText.push_back(i < sourceLines_.size() ? static_cast<int>(i) : -1);
        for (std::size_t i = 0; i < sourceLines_.size(); ++i)
            alignment_.textOfSource.push_back(i < textLines ? static_cast<int>(i) : -1);
    }
    pending_ = std::async(std::launch::async, [source = source_, text = std::move(snapshot_)] {
        return AlignLines(SplitLines(*source), SplitLines(text));
    });
    snapshot_.clear();
    poll_.start();
    SetStatus();
    update();
}

void SourcePane::PollPairing() {
    if (!pending_.valid() ||
        pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    poll_.stop();
    alignment_ = pending_.get();
    Aligned();
    if (outOfDate_ && shown_) realign_.start();
}

void SourcePane::TakeSource() {
    realign_.stop();
    outOfDate_ = false;
    snapshot_ = box_->Text();
    blocksAligned_ = box_->document()->blockCount();
    const PaneSource found = findSource_(snapshot_);
    origin_ = found.origin;
    note_ = found.note;
    hasSource_ = found.text != nullptr;
    if (!hasSource_) {
        source_ = std::make_shared<const std::string>();
        sourceLines_.clear();
    } else if (*found.text != *source_ || sourceLines_.empty()) {
        source_ = std::make_shared<const std::string>(*found.text);
        sourceLines_ = SplitLines(*source_);
    }
}

void SourcePane::Aligned() {
    SetStatus();
    update();
}

void SourcePane::SetStatus() {
    if (!hasSource_) {
        status_ = note_;
        warning_ = true;
    } else if (pending_.valid()) {
        status_ = QStringLiteral("Source: %1. Lining the text up with it\u2026").arg(origin_);
        warning_ = false;
    } else {
        status_ = QStringLiteral("Source: %1.").arg(origin_);
        warning_ = !alignment_.LinesUp();
        if (alignment_.pairedInOrder)
            status_ += QStringLiteral(" The text differs too much from it to be matched: the "
                                      "lines stand beside each other in order.");
        else if (warning_)
            status_ += QStringLiteral(" The text no longer lines up with it: %1 added, %2 "
                                      "removed; the lines that still match stand side by side.")
                           .arg(Lines(alignment_.added), Lines(alignment_.removed));
        if (!note_.isEmpty()) status_ += QLatin1Char(' ') + note_;
    }
    emit statusChanged(status_, warning_);
}

int SourcePane::SourceLineOf(int textLine) const {
    if (textLine < 0 || textLine >= static_cast<int>(alignment_.sourceOfText.size())) return -1;
    // (a pairing from before the source changed counts for nothing)
    if (alignment_.textOfSource.size() != sourceLines_.size()) return -1;
    return alignment_.sourceOfText[static_cast<std::size_t>(textLine)];
}

std::string SourcePane::SourceLine(int line) const {
    if (line < 0 || line >= static_cast<int>(sourceLines_.size())) return {};
    return std::string(sourceLines_[static_cast<std::size_t>(line)]);
}

std::vector<int> SourcePane::MissingBefore(int textLine) const {
    std::vector<int> missing;
    const int own = pending_.valid() ? -1 : SourceLineOf(textLine);
    if (own < 0) return missing;
    const auto unpaired = [this](int i) {
        return alignment_.textOfSource[static_cast<std::size_t>(i)] < 0 &&
               !TrimView(sourceLines_[static_cast<std::size_t>(i)]).empty();
    };
    int first = own;
    while (first > 0 && alignment_.textOfSource[static_cast<std::size_t>(first - 1)] < 0) --first;
    for (int i = first; i < own; ++i)
        if (unpaired(i)) missing.push_back(i);
    // The last line of the text also stands for the source lines after its own.
    if (textLine + 1 == static_cast<int>(alignment_.sourceOfText.size()))
        for (int i = own + 1; i < static_cast<int>(sourceLines_.size()); ++i)
            if (unpaired(i)) missing.push_back(i);
    return missing;
}

std::vector<SourcePane::Row> SourcePane::RowsOnScreen() const {
    std::vector<Row> rows;
    const QWidget* viewport = box_->viewport();
    const int offset = mapFromGlobal(viewport->mapToGlobal(QPoint(0, 0))).y();
    const QAbstractTextDocumentLayout* layout = box_->document()->documentLayout();
    for (QTextBlock block = box_->cursorForPosition(QPoint(0, 0)).block(); block.isValid();
         block = block.next()) {
        const int top = box_->cursorRect(QTextCursor(block)).top();
        if (top >= viewport->height()) break;
        const int height = qRound(layout->blockBoundingRect(block).height());
        rows.push_back({block.blockNumber(), top + offset, height});
    }
    return rows;
}

int SourcePane::RowAt(int y) const {
    for (const Row& row : RowsOnScreen())
        if (y >= row.top && y < row.top + row.height) return row.textLine;
    return -1;
}

void SourcePane::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setClipRect(area);
    const int margin = qRound(box_->document()->documentMargin());
    const int caretLine = box_->textCursor().blockNumber();
    const QColor text = palette().color(QPalette::Text);
    QColor faint = text;
    faint.setAlpha(140);
    for (const Row& row : RowsOnScreen()) {
        const QRect rect(area.left(), row.top, area.width(), row.height);
        if (row.textLine == caretLine) painter.fillRect(rect, CaretLineColour());
        if (!MissingBefore(row.textLine).empty())
            painter.fillRect(QRect(area.left(), row.top, 3, row.height), QColor(190, 0, 0));
        const QRect place = rect.adjusted(margin, 0, -margin, 0);
        const int line = SourceLineOf(row.textLine);
        const QString textLine = box_->document()->findBlockByNumber(row.textLine).text();
        if (line < 0) {
            if (!hasSource_ || textLine.trimmed().isEmpty()) continue;
            QFont italic = font();
            italic.setItalic(true);
            painter.setFont(italic);
            painter.setPen(faint);
            painter.drawText(place, Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("(not in the source)"));
            painter.setFont(font());
            continue;
        }
        const std::string_view source = sourceLines_[static_cast<std::size_t>(line)];
        // A line the user changed is drawn fainter: it stands in its place, no more.
        const bool fits = LineFits(source, fromQt(textLine));
        painter.setPen(fits ? text : faint);
        QRect needed;
        painter.drawText(place,
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs,
                         toQt(source.substr(0, kMostDrawn)), &needed);
        if (needed.height() > place.height() || source.size() > kMostDrawn) {
            painter.setPen(faint);
            painter.drawText(place, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("\u2026"));
        }
    }
}

void SourcePane::wheelEvent(QWheelEvent* event) {
    QCoreApplication::sendEvent(box_->verticalScrollBar(), event);
}

// A click on a line puts the caret at the start of its line in the text.
void SourcePane::mousePressEvent(QMouseEvent* event) {
    const int textLine = RowAt(event->position().toPoint().y());
    if (textLine < 0) return;
    box_->setTextCursor(QTextCursor(box_->document()->findBlockByNumber(textLine)));
    box_->setFocus(Qt::MouseFocusReason);
}

bool SourcePane::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QFrame::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int textLine = RowAt(help->pos().y());
    QStringList tip;
    if (const int line = SourceLineOf(textLine); line >= 0) tip << ShownText(SourceLine(line));
    const std::vector<int> missing = MissingBefore(textLine);
    if (!missing.empty()) {
        tip << QStringLiteral("Not in the text any more (%1):")
                   .arg(Lines(static_cast<int>(missing.size())));
        for (std::size_t i = 0; i < missing.size() && i < kMostMissingShown; ++i)
            tip << ShownText(SourceLine(missing[i]));
        if (missing.size() > kMostMissingShown) tip << QStringLiteral("\u2026");
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip.join(QLatin1Char('\n')), this);
    return true;
}

bool SourcePane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_->viewport() && event->type() == QEvent::Paint) {
        // A command that lays a large text out elsewhere swaps in a document of its own.
        if (box_->document() != watched_) {
            WatchDocument();
            SourceChanged();
        }
        if (shown_) update();
    }
    return QFrame::eventFilter(watched, event);
}

void SourcePane::MarkCaretLine() {
    if (!shown_) return;
    SetCaretLineMark(true);
    update();
}

// The text box's other extra selections, if any, stay as they are.
void SourcePane::SetCaretLineMark(bool on) {
    constexpr int kCaretLineProperty = QTextFormat::UserProperty + 24;
    QList<QTextEdit::ExtraSelection> selections;
    for (const QTextEdit::ExtraSelection& other : box_->extraSelections())
        if (!other.format.hasProperty(kCaretLineProperty)) selections.append(other);
    if (on) {
        QTextEdit::ExtraSelection line;
        line.format.setBackground(CaretLineColour());
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.format.setProperty(kCaretLineProperty, true);
        line.cursor = box_->textCursor();
        line.cursor.clearSelection();
        selections.prepend(line);
    }
    box_->setExtraSelections(selections);
}

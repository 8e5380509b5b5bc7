#pragma once
// The source beside the text: a read-only pane that shows, beside each line of the text
// box, the line of the source it came from, and follows the text box as it scrolls,
// wraps and changes. The line with the caret is marked in both.
//
// The pane draws only the lines on screen, at the height of their lines in the text
// box, so it costs the same for a text of any length. The lines are paired again a
// moment after the text's lines change (AlignLines); a line the user added to the text
// shows "(not in the source)", and a mark at the left edge stands where source lines
// are missing from the text.
#include "parallel/alignment_rules.h"

#include <QFrame>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTextBlock;
class TextBox;

// What the pane is told of the source of the text: the source, or nothing and why.
struct PaneSource {
    const std::string* text = nullptr; // nothing: there is no source to show
    QString origin;                    // where it came from, for the header
    QString note;                      // why there is none, or what went wrong keeping it
};
// Asked for the source of the text whenever the lines are paired again.
using SourceFinder = std::function<PaneSource(std::string_view text)>;

class SourcePane : public QFrame {
    Q_OBJECT
public:
    SourcePane(TextBox* box, SourceFinder findSource, QWidget* parent = nullptr);

    // Shown, the pane pairs the lines and marks the caret's line; hidden, it leaves
    // the text box exactly as it was.
    void SetShown(bool shown);
    // Pairs the lines now, with the source as it now is.
    void Realign();
    // Pairs the lines, a large text on a worker thread: the lines stand side by side in
    // order until then.
    void RealignSoon();
    bool Pairing() const { return pending_.valid(); }
    // The source of the text changed: the lines are paired again in a moment.
    void SourceChanged();

    const LineAlignment& Alignment() const { return alignment_; }
    // The source line beside a line of the text, -1 for none.
    int SourceLineOf(int textLine) const;
    std::string SourceLine(int line) const;
    // What the header above the text says: where the source came from, and whether the
    // text still lines up with it. warning: it no longer does, or there is no source.
    QString Status() const { return status_; }
    bool Warning() const { return warning_; }

    // The colour of the caret's line, in the pane and in the text box.
    static QColor CaretLineColour();

signals:
    void statusChanged(const QString& status, bool warning);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        int textLine;
        int top, height; // in the pane
    };
    // The lines of the text on screen, where they stand in the pane.
    std::vector<Row> RowsOnScreen() const;
    int RowAt(int y) const; // the text line at a height in the pane, -1 for none
    // The source lines before this text line's own that the text no longer holds.
    std::vector<int> MissingBefore(int textLine) const;
    void TakeSource(); // the text and its source as they now are
    void Aligned();
    void PollPairing();
    void WatchDocument();
    void TextChanged(int from, int removed, int added);
    void MarkCaretLine();
    void SetCaretLineMark(bool on);
    void SetStatus();

    TextBox* box_;
    QPointer<QTextDocument> watched_; // the text box's document, whose changes are followed
    SourceFinder findSource_;
    QTimer realign_;
    bool shown_ = false;
    bool outOfDate_ = true;
    int blocksAligned_ = -1; // the text's lines when they were last paired

    std::shared_ptr<const std::string> source_ = std::make_shared<const std::string>();
    std::vector<std::string_view> sourceLines_; // of *source_
    std::string snapshot_;                      // the text, while it is being paired
    std::future<LineAlignment> pending_;        // the pairing under way on a worker thread
    QTimer poll_;
    bool hasSource_ = false;
    QString origin_, note_;
    LineAlignment alignment_;
    QString status_;
    bool warning_ = false;
};

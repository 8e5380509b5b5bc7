#include "workbench/word_highlighter.h"

#include "common/text.h"
#include "translation/pass_rules.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"

#include <QEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace {

// Blocks analysed above and below the screen, so scrolling a few lines finds them ready.
constexpr int kMarginBlocks = 6;
// An edit that touches more blocks than this outdates every mark instead.
constexpr int kMaxBlocksPerEdit = 64;
// A block longer than this is marked only around the part on screen, this many
// characters to each side.
constexpr int kLongBlock = 16384;
constexpr int kLongMargin = 8192;

// A block's user state: the generation of its marks, or one of these.
constexpr int kNeverMarked = -1; // Qt's default: the block carries no marks
constexpr int kOutOfDate = -2;   // it may carry marks, but they are out of date

QTextCharFormat MakeLook(WordState state) {
    QTextCharFormat f;
    switch (state) {
    case WordState::New: // dark red: the words still to learn stand out
        f.setForeground(QColor(0xA3, 0x15, 0x15));
        break;
    case WordState::Known: // the text's own blue, underlined with dots
        f.setUnderlineStyle(QTextCharFormat::DotLine);
        f.setUnderlineColor(QColor(0x00, 0x40, 0x80));
        break;
    case WordState::Fixed: // the text's own blue on a pale blue ground
        f.setBackground(QColor(0xC9, 0xDA, 0xEC));
        break;
    case WordState::Translated: // dark green, between its marks
        f.setForeground(QColor(0x1F, 0x6B, 0x2A));
        break;
    case WordState::Ignored: // a number or a sign keeps the text's own look
        break;
    }
    return f;
}

// The start of the word around index i (cut at the pass delimiters), and its end.
std::size_t WordStartBefore(std::string_view text, std::size_t i) {
    while (i > 0 && !IsPassDelimiter(text[i - 1])) --i;
    return i;
}

std::size_t WordEndAfter(std::string_view text, std::size_t i) {
    while (i < text.size() && !IsPassDelimiter(text[i])) ++i;
    return i;
}

} // namespace

WordHighlighter::WordHighlighter(TextBox* box, WordStateSources sources)
    : QObject(box), box_(box), sources_(std::move(sources)) {
    box_->viewport()->installEventFilter(this);
    connect(box_, &TextBox::contentsChange, this, &WordHighlighter::TextChanged);
}

QTextCharFormat WordHighlighter::Look(WordState state) {
    static const QTextCharFormat looks[] = {
        MakeLook(WordState::New), MakeLook(WordState::Known), MakeLook(WordState::Fixed),
        MakeLook(WordState::Translated), MakeLook(WordState::Ignored)};
    return looks[static_cast<std::size_t>(state)];
}

QTextCharFormat WordHighlighter::LookKnownThroughBaseForm() {
    // Dark amber, underlined with dots: between new and known.
    static const QTextCharFormat look = [] {
        QTextCharFormat f;
        f.setForeground(QColor(0x8A, 0x4B, 0x00));
        f.setUnderlineStyle(QTextCharFormat::DotLine);
        f.setUnderlineColor(QColor(0x8A, 0x4B, 0x00));
        return f;
    }();
    return look;
}

void WordHighlighter::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        Invalidate();
    else
        ClearAll();
}

void WordHighlighter::Invalidate() {
    ++generation_;
    covers_.clear();
    if (enabled_) box_->viewport()->update();
}

void WordHighlighter::TextChanged(int from, int /*removed*/, int added) {
    if (!enabled_) return;
    const QTextDocument* doc = box_->document();
    QTextBlock first = doc->findBlock(from);
    QTextBlock last = doc->findBlock(from + added);
    std::erase_if(covers_, [&](const LongBlockCover& c) { return c.block >= first.blockNumber(); });
    first.setUserState(kOutOfDate);
    last.setUserState(kOutOfDate);
    int n = 0;
    for (QTextBlock block = first; block.isValid() && block != last; block = block.next()) {
        if (++n > kMaxBlocksPerEdit) {
            Invalidate();
            return;
        }
        block.setUserState(kOutOfDate);
    }
}

bool WordHighlighter::eventFilter(QObject* watched, QEvent* event) {
    if (enabled_ && event->type() == QEvent::Paint && watched == box_->viewport()) Refresh();
    return QObject::eventFilter(watched, event);
}

void WordHighlighter::Refresh() {
    if (!enabled_) return;
    const QRect screen = box_->viewport()->rect();
    const QTextCursor top = box_->cursorForPosition(screen.topLeft());
    const QTextCursor bottom = box_->cursorForPosition(screen.bottomRight());
    QTextBlock first = top.block();
    for (int i = 0; i < kMarginBlocks && first.previous().isValid(); ++i) first = first.previous();
    QTextBlock last = bottom.block();
    for (int i = 0; i < kMarginBlocks && last.next().isValid(); ++i) last = last.next();

    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        if (length <= kLongBlock) {
            if (block.userState() != generation_) Mark(block, fromQt(block.text()), 0);
        } else {
            // Only the part on screen, and a margin on each side.
            const int shownFrom = block == top.block() ? top.positionInBlock() : 0;
            const int shownTo = block == bottom.block() ? bottom.positionInBlock() : length;
            const auto cover =
                std::find_if(covers_.begin(), covers_.end(), [&](const LongBlockCover& c) {
                    return c.block == block.blockNumber();
                });
            const bool covered = block.userState() == generation_ && cover != covers_.end() &&
                                 cover->from <= shownFrom && shownTo <= cover->to;
            if (!covered) {
                const std::string text = fromQt(block.text());
                const auto from = static_cast<int>(WordStartBefore(
                    text, static_cast<std::size_t>(std::max(0, shownFrom - kLongMargin))));
                const auto to = static_cast<int>(WordEndAfter(
                    text, static_cast<std::size_t>(std::min(length, shownTo + kLongMargin))));
                Mark(block,
                     std::string_view(text).substr(static_cast<std::size_t>(from),
                                                   static_cast<std::size_t>(to - from)),
                     from);
                if (cover != covers_.end()) covers_.erase(cover);
                covers_.push_back({block.blockNumber(), from, to});
            }
        }
        if (block == last) break;
    }
}

void WordHighlighter::Mark(const QTextBlock& block, std::string_view text, int from) {
    QList<QTextLayout::FormatRange> ranges;
    ForEachPassWord(text, [&](std::size_t start, std::size_t length) {
        const std::string_view word = text.substr(start, length);
        const WordState state = StateOfWord(word, sources_);
        if (state == WordState::Ignored) return;
        const bool throughBaseForm = state == WordState::New && sources_.isKnownThroughBaseForm &&
                                     sources_.isKnownThroughBaseForm(LCase(word));
        ranges.append({from + static_cast<int>(start), static_cast<int>(length),
                       throughBaseForm ? LookKnownThroughBaseForm() : Look(state)});
    });
    block.layout()->setFormats(ranges);
    QTextBlock(block).setUserState(generation_);
    ++blocksMarked_;
    // Lays the block out again at once (the formats dropped its lines) and clears the
    // change that setting the formats noted, so the next edit reports only itself.
    box_->document()->markContentsDirty(block.position(), block.length());
}

void WordHighlighter::ClearAll() {
    covers_.clear();
    for (QTextBlock block = box_->document()->begin(); block.isValid(); block = block.next()) {
        if (block.userState() == kNeverMarked) continue;
        block.layout()->clearFormats();
        block.setUserState(kNeverMarked);
        box_->document()->markContentsDirty(block.position(), block.length());
    }
}

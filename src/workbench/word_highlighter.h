#pragma once
// Shows the state of every word in the text box (new, known, fixed, translated) as
// formats on the layouts of the blocks on screen. Those formats belong to the display
// only: they never enter the text, the undo history or a saved file, and switched off
// the text box looks exactly as without them.
//
// The work is lazy: just before the text box paints, the blocks on screen and a few
// around them are analysed, and only those whose marks are out of date. A change of
// the vocabulary or of the fixed translations makes every mark out of date; an edit
// only the marks of the lines it touched. A long line is analysed around the part on
// screen, never as a whole.
#include "workbench/word_state_rules.h"

#include <QObject>
#include <QTextCharFormat>
#include <string_view>
#include <vector>

class QTextBlock;
class TextBox;

class WordHighlighter : public QObject {
    Q_OBJECT
public:
    WordHighlighter(TextBox* box, WordStateSources sources);

    bool Enabled() const { return enabled_; }
    // Where the states come from: other commands that tell new words tell them alike.
    const WordStateSources& Sources() const { return sources_; }
    void SetEnabled(bool on);

    // Every mark is out of date: the vocabulary or the fixed translations changed.
    void Invalidate();
    // Brings the marks of the blocks on screen up to date; runs before every paint.
    void Refresh();

    // How many times a block was marked so far: a paint of a screen whose marks are up
    // to date adds nothing.
    long long BlocksMarked() const { return blocksMarked_; }

    // The look of a word in each state, readable on the text box's colours.
    static QTextCharFormat Look(WordState state);
    // The fifth look: a new word whose base form the vocabulary translates.
    static QTextCharFormat LookKnownThroughBaseForm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TextChanged(int from, int removed, int added);
    // Marks the words of text, the part of the block that starts at index from, and
    // takes every other mark off the block.
    void Mark(const QTextBlock& block, std::string_view text, int from);
    void ClearAll();

    TextBox* box_;
    WordStateSources sources_;
    bool enabled_ = false;
    // Blocks hold the generation their marks were made in (their user state); a block
    // whose number differs, or -1, is out of date.
    int generation_ = 0;
    long long blocksMarked_ = 0;
    // The part of each long block that carries marks, for the current generation.
    struct LongBlockCover {
        int block = -1, from = 0, to = 0;
    };
    std::vector<LongBlockCover> covers_;
};

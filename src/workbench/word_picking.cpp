// Picking the word at the caret with a mouse press in the text box.
#include "app/list_box.h"
#include "app/memo_box.h"
#include "app/umainform.h"
#include "app/win1252.h"
#include "common/text.h"
#include "data/vocab.h"
#include "workbench/picked_word.h"
#include "workbench/word_pick_rules.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

int WordIndex = 0;

std::string PickedWord(const TfrmMain& form) { return fromQt(form.lblWord->text()); }

// The pointer position and the button do not matter: the word is found from the caret,
// which the text box has already moved for the press.
void TfrmMain::Memo1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
    // A word never crosses a line break, so the caret's line is all the text the
    // search needs; of a long line only a window around the caret, so a click costs the
    // same in any line. A word longer than the window is cut at its edge.
    constexpr int kWindow = 8192; // characters on each side of the caret
    const int caret = memMainTextBox->textCursor().selectionStart();
    const QTextBlock line = memMainTextBox->document()->findBlock(caret);
    const int column = caret - line.position();
    const int from = std::max(0, column - kWindow);
    const int to = std::min(line.length() - 1, column + kWindow);
    QTextCursor window(line);
    window.setPosition(line.position() + from);
    window.setPosition(line.position() + to, QTextCursor::KeepAnchor);
    const std::string lineText = fromQt(window.selectedText());
    const PickedSpan span = PickWordAt(lineText, static_cast<std::size_t>(column - from));

    const int start =
        memMainTextBox->PositionToOffset(line.position() + from + static_cast<int>(span.start));
    WordIndex = start + 1;
    memMainTextBox->setFocus();
    memMainTextBox->SetSelStart(start);
    memMainTextBox->SetSelLength(static_cast<int>(span.length));

    const std::string word = LCase(std::string_view(lineText).substr(span.start, span.length));
    lblWord->setText(toQt(word));
    Edit1->clear();
    ListTranslationsOfPickedWord();
    ShowDefaultOfPickedWord();
    UpdateAddTranslation();
}

void TfrmMain::ListTranslationsOfPickedWord() {
    lbxTranslations->clear();
    // No row current either, so the first Down with the keyboard takes the first row.
    lbxTranslations->setCurrentIndex(QModelIndex());
    pickedTranslations_ = Vocab.TranslationsOf(PickedWord(*this));
    for (const std::string& translation : pickedTranslations_) lbxTranslations->AddRow(translation);
}

// Picking the word at the caret with a mouse press in the text box.
#include "common/text.h"
#include "common/word_pick_rules.h"
#include "data/vocab.h"
#include "mainwindow/main_window.h"
#include "widgets/list_box.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

int WordIndex = 0;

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
    PickWordSpan(start, std::string_view(lineText).substr(span.start, span.length));
}

void TfrmMain::PickWordSpan(int start, std::string_view found) {
    WordIndex = start + 1;
    memMainTextBox->setFocus();
    memMainTextBox->SetSelStart(start);
    memMainTextBox->SetSelLength(static_cast<int>(found.size()));

    const std::string word = LCase(found);
    pickedWord_ = word;
    lblWord->setText(toQt(word));
    Edit1->clear();
    ListTranslationsOfPickedWord();
    ShowDefaultOfPickedWord();
    UpdateAddTranslation();
    emit wordPicked(lblWord->text());
}

void TfrmMain::ListTranslationsOfPickedWord() {
    lbxTranslations->clear();
    // No row current either, so the first Down with the keyboard takes the first row.
    lbxTranslations->setCurrentIndex(QModelIndex());
    pickedTranslations_ = Vocab.TranslationsOf(pickedWord_);
    for (const std::string& translation : pickedTranslations_) lbxTranslations->AddRow(translation);
}

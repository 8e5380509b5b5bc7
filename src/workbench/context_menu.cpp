// The text box's context menu: in-place and bulk replacement of the picked word.
#include "common/text.h"
#include "data/config.h"
#include "data/config_names.h"
#include "data/vocab.h"
#include "data/vocab_entry.h"
#include "mainwindow/main_window.h"
#include "widgets/busy_cursor.h"
#include "widgets/error_report.h"
#include "widgets/input_box.h"
#include "widgets/list_box.h"
#include "widgets/message_box.h"
#include "widgets/text_box.h"
#include "widgets/vocab_events.h"
#include "widgets/win1252.h"
#include "workbench/menu_caption.h"
#include "workbench/replacement_rules.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QStatusBar>
#include <QTextCursor>

namespace {

// The fixed items below the translation items: the separator, "Add new translation"
// and "Translate all as...".
constexpr int kFixedItems = 3;

// The busy cursor and the hidden text box while a command works on the text. The
// commands show the text box themselves before they place the caret; the guards only
// make sure that a command ended by an error still leaves the text box visible and the
// cursor normal.
struct BusyWithHiddenTextBox {
    explicit BusyWithHiddenTextBox(TextBox* box) : hidden(box) {}
    BusyCursor busy; // on first, off last
    HiddenTextBox hidden;
};

// What "Translate all as..." did, for the status bar.
QString ReplacedText(const std::string& word, std::size_t replaced) {
    const QString quoted = u'"' + toQt(word) + u'"';
    if (replaced == 0)
        return QStringLiteral("No occurrence of %1 stands between two spaces: the text is "
                              "unchanged.")
            .arg(quoted);
    return QStringLiteral("Replaced %1 %2 of %3 (those with a space on each side).")
        .arg(QLocale().toString(static_cast<qulonglong>(replaced)),
             replaced == 1 ? QStringLiteral("occurrence") : QStringLiteral("occurrences"), quoted);
}

// The caret at offset, scrolled into view from the end of the text.
void PlaceCaret(TextBox* box, int offset) {
    box->SetSelStart(box->TextLength());
    box->SetSelStart(offset);
}

} // namespace

// A right press has picked the word under the pointer already. From the keyboard the
// menu picks the word at the caret first, as a press there would, so its items belong
// to that word and not to the word clicked last; it opens at the word.
void TfrmMain::OpenContextMenu(QPoint globalPos, bool byKeyboard) {
    if (byKeyboard) {
        QTextCursor caret = memMainTextBox->textCursor();
        caret.clearSelection();
        memMainTextBox->setTextCursor(caret);
        Memo1MouseDown(Qt::NoButton, Qt::NoModifier, QPoint());
        const QPoint word = memMainTextBox->cursorRect().bottomLeft();
        globalPos = memMainTextBox->viewport()->mapToGlobal(word);
    }
    PopupMenu1Popup();
    PopupMenu1->popup(globalPos);
}

// Rebuilt at every opening: the rows of the translation list, the last row on top,
// above the fixed items. A row "-" shows as a separator, like the fixed one.
void TfrmMain::PopupMenu1Popup() {
    while (PopupMenu1->actions().size() > kFixedItems) {
        QAction* old = PopupMenu1->actions().constFirst();
        PopupMenu1->removeAction(old);
        old->deleteLater();
    }
    for (int row = 0; row < lbxTranslations->count(); ++row) {
        QAction* item = NewTranslationItem(lbxTranslations->RowText(row), PopupMenu1);
        connect(item, &QAction::triggered, this,
                Guarded(this, [this, item] { wordmenuClick(item); }));
        PopupMenu1->insertAction(PopupMenu1->actions().constFirst(), item);
    }
    // Both commands record a translation of the picked word; without one, or while the
    // vocabulary loads, they are off.
    const bool word = IsTranslatableWord(PickedWord()) && !VocabLoading();
    mnuAddNewTranslation->setEnabled(word);
    mnuTranslateAllAs->setEnabled(word);
    AddBaseFormItems();
    AddDictionaryItems();
    AddSpellingItems();
}

// The picked word (the selection) replaced in place by the chosen translation.
void TfrmMain::wordmenuClick(QAction* sender) {
    BusyWithHiddenTextBox busy(memMainTextBox);
    const int p = memMainTextBox->SelStart();
    QCoreApplication::processEvents();
    // The same translation chosen again leaves the text, its undo steps and its unsaved
    // state as they were.
    const std::string marked = InPlaceTranslation(TranslationOf(sender));
    if (memMainTextBox->SelText() != marked) memMainTextBox->SetSelText(marked);
    memMainTextBox->show();
    memMainTextBox->setFocus();
    PlaceCaret(memMainTextBox, p);
}

// "Add new translation": records a typed translation of the picked word; the text stays.
void TfrmMain::MenuItem2Click() {
    const int p = memMainTextBox->SelStart();
    const InputBoxResult answer =
        InputBox(this, STR_NEW_TRANSLATION, STR_PLEASE_ENTER_A_NEW_TRANSLATION, "");
    const std::string translation = answer.accepted ? answer.text : "";
    BusyWithHiddenTextBox busy(memMainTextBox);
    if (CanRecordTranslation(PickedWord(), translation)) {
        lbxTranslations->AddRow(translation);
        RecordTranslation(TranslationEntry(PickedWord(), translation));
    }
    memMainTextBox->show();
    PlaceCaret(memMainTextBox, p);
}

// "Translate all as...": records a translation of the picked word, makes it the word's
// default and replaces every occurrence that stands between two spaces. Cancelling
// changes nothing, even when the box was pre-filled with the default; without a picked
// word there is nothing to translate and nothing is asked.
void TfrmMain::MenuItem3Click() {
    BusyWithHiddenTextBox busy(memMainTextBox);
    const std::string word = PickedWord();
    std::string translation;
    if (IsTranslatableWord(word)) {
        const std::string preset = FileConfig->ReadString(kDefaultsSection, word, "");
        const InputBoxResult answer =
            InputBox(this, STR_NEW_TRANSLATION, STR_PLEASE_ENTER_A_NEW_TRANSLATION, preset);
        if (answer.accepted) translation = answer.text;
    }
    const int p = memMainTextBox->SelStart();
    const std::string joined = WordGroup(translation);
    std::string refused;
    if (!translation.empty()) {
        lbxTranslations->AddRow(translation);
        RecordTranslation(TranslationEntry(word, translation));
        QCoreApplication::processEvents();
        // No occurrence: the text and its undo history stay as they are.
        const std::string text = memMainTextBox->Text();
        std::size_t replaced = 0;
        memMainTextBox->ChangeText(text, ReplaceSpacedOccurrences(text, word, joined, &replaced));
        // Only occurrences with a space on each side are replaced: the count tells a
        // user who sees some occurrences stay why they did.
        StatusBar1->showMessage(ReplacedText(word, replaced), 15000);
        refused = DefaultRefused();
        if (refused.empty()) FileConfig->WriteString(kDefaultsSection, word, joined);
        ShowDefaultOfPickedWord();
    }
    memMainTextBox->show();
    memMainTextBox->setFocus();
    PlaceCaret(memMainTextBox, p);
    memMainTextBox->SetSelLength(static_cast<int>(joined.size()) + 2);
    memMainTextBox->setFocus();
    if (!refused.empty()) ShowMessage(this, toQt(refused));
}

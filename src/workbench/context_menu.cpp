// The text box's context menu: in-place and bulk replacement of the picked word.
#include "app/vocab_events.h"
#include "data/config_names.h"
#include "app/busy_cursor.h"
#include "app/error_report.h"
#include "app/input_box.h"
#include "app/list_box.h"
#include "app/memo_box.h"
#include "app/umainform.h"
#include "app/win1252.h"
#include "data/config.h"
#include "data/vocab.h"
#include "workbench/picked_word.h"
#include "workbench/replacement_rules.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

// The fixed items below the translation items: the separator, "Add new translation"
// and "Translate all as...".
constexpr int kFixedItems = 3;

// The busy cursor and the hidden text box while a command works on the text. The
// commands show the text box themselves before they place the caret; the guards only
// make sure that a command ended by an error still leaves the text box visible and the
// cursor normal.
struct BusyWithHiddenTextBox {
    explicit BusyWithHiddenTextBox(TMemoBox* box) : hidden(box) {}
    BusyCursor busy; // on first, off last
    HiddenTextBox hidden;
};

// The caret at offset, scrolled into view from the end of the text.
void PlaceCaret(TMemoBox* box, int offset) {
    box->SetSelStart(box->TextLength());
    box->SetSelStart(offset);
}

// A row's text as a menu caption that reads like the row: a single "&" would mark an
// access key and vanish from the caption. A very long row shows its beginning only.
QString MenuCaption(const std::string& row) {
    return ShownText(row).replace(u'&', QStringLiteral("&&"));
}

// The whole row a translation item stands for.
std::string RowOf(const QAction* item) { return item->data().toByteArray().toStdString(); }

} // namespace

// Rebuilt at every opening: the rows of the translation list, the last row on top,
// above the fixed items. A row "-" shows as a separator, like the fixed one.
void TfrmMain::PopupMenu1Popup() {
    while (PopupMenu1->actions().size() > kFixedItems) {
        QAction* old = PopupMenu1->actions().constFirst();
        PopupMenu1->removeAction(old);
        old->deleteLater();
    }
    for (int row = 0; row < lbxTranslations->count(); ++row) {
        const std::string text = lbxTranslations->RowText(row);
        auto* item = new QAction(MenuCaption(text), PopupMenu1);
        item->setData(QByteArray::fromStdString(text));
        item->setSeparator(text == "-");
        connect(item, &QAction::triggered, this, Guarded(this, [this, item] { wordmenuClick(item); }));
        PopupMenu1->insertAction(PopupMenu1->actions().constFirst(), item);
    }
}

// The picked word (the selection) replaced in place by the chosen translation.
void TfrmMain::wordmenuClick(QAction* sender) {
    BusyWithHiddenTextBox busy(memMainTextBox);
    const int p = memMainTextBox->SelStart();
    QCoreApplication::processEvents();
    memMainTextBox->SetSelText(MarkedTranslation(RowOf(sender)));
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
    if (!translation.empty()) {
        lbxTranslations->AddRow(translation);
        Vocab.AddEntry(TranslationEntry(PickedWord(*this), translation));
        VocabChanged();
        SaveVocab();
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
    const std::string word = PickedWord(*this);
    std::string translation;
    if (!word.empty()) {
        const std::string preset = FileConfig->ReadString(kDefaultsSection, word, "");
        const InputBoxResult answer =
            InputBox(this, STR_NEW_TRANSLATION, STR_PLEASE_ENTER_A_NEW_TRANSLATION, preset);
        if (answer.accepted) translation = answer.text;
    }
    const int p = memMainTextBox->SelStart();
    const std::string joined = JoinedTranslation(translation);
    if (!translation.empty()) {
        lbxTranslations->AddRow(translation);
        Vocab.AddEntry(TranslationEntry(word, translation));
        VocabChanged();
        SaveVocab();
        QCoreApplication::processEvents();
        const std::string text = memMainTextBox->Text();
        std::string replaced = ReplaceSpacedOccurrences(text, word, joined);
        // No occurrence: the text and its undo history stay as they are.
        if (replaced != text) memMainTextBox->SetText(replaced);
        FileConfig->WriteString(kDefaultsSection, word, joined);
    }
    memMainTextBox->show();
    memMainTextBox->setFocus();
    PlaceCaret(memMainTextBox, p);
    memMainTextBox->SetSelLength(static_cast<int>(joined.size()) + 2);
    memMainTextBox->setFocus();
}

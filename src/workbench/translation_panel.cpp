// The translation panel: the picked word's translations and its default.
#include "data/config.h"
#include "data/config_names.h"
#include "data/vocab.h"
#include "data/vocab_entry.h"
#include "mainwindow/main_window.h"
#include "widgets/list_box.h"
#include "widgets/message_box.h"
#include "widgets/vocab_events.h"
#include "widgets/win1252.h"
#include "workbench/replacement_rules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

// "A&dd translation": the typed text is recorded as it stands, untrimmed. The row is
// appended even when the vocabulary already holds the entry in another case. Nothing
// is recorded for an empty text or before a word is picked (the button is disabled).
void TfrmMain::Button1Click() {
    const std::string translation = fromQt(Edit1->text());
    if (!CanRecordTranslation(PickedWord(), translation)) return;
    lbxTranslations->AddRow(translation);
    RecordTranslation(TranslationEntry(PickedWord(), translation));
}

// "&Copy": the picked word as the starting point of its own translation.
void TfrmMain::Button2Click() { Edit1->setText(toQt(PickedWord())); }

// "Clear": the picked word loses its default translation (an empty value removes the key).
void TfrmMain::Button3Click() {
    FileConfig->WriteString(kDefaultsSection, PickedWord(), "");
    Label4->clear();
}

// "Remove": the entry that matches the selected row exactly is emptied, not deleted;
// the vocabulary file keeps it until its next save.
void TfrmMain::Button4Click() {
    const int row = lbxTranslations->SelectedRow();
    if (row < 0) return;
    const std::string target = TranslationEntry(PickedWord(), lbxTranslations->RowText(row));
    // An emptied entry sorts to the front, so the entries not yet visited keep their places.
    for (int k = 0; k < Vocab.EntryCount(); ++k) {
        if (Vocab.EntryAt(k) != target) continue;
        Vocab.SetSorting(false);
        Vocab.PutEntry(k, "");
        Vocab.SetSorting(true);
        VocabChanged();
    }
    // No row stays selected: a second press must not remove a translation the user
    // never chose.
    lbxTranslations->RemoveRow(row);
}

// A click on a row records which translation was clicked at the picked word's place.
void TfrmMain::ListBox1Click() {
    FileConfig->WriteInteger(kSelectedSection, std::to_string(WordIndex),
                             lbxTranslations->SelectedRow());
}

// A double-click makes the row the picked word's default translation. A word the
// settings file cannot keep as a key ("[nota]", "a=b") gets a message instead, never a
// display of a default that is not stored.
void TfrmMain::ListBox1DblClick() {
    const int row = lbxTranslations->SelectedRow();
    if (row < 0) return;
    if (const std::string refused = DefaultRefused(); !refused.empty()) {
        ShowMessage(this, toQt(refused));
        return;
    }
    const std::string translation = lbxTranslations->RowText(row);
    FileConfig->WriteString(kDefaultsSection, PickedWord(), translation);
    Label4->setText(ShownText(translation));
}

// The empty word gets no message: a write with an empty key is known to change nothing.
std::string TfrmMain::DefaultRefused() const {
    if (PickedWord().empty()) return {};
    return WhyTextSettingRefused(PickedWord(), "a default translation");
}

void TfrmMain::UpdateAddTranslation() {
    btnAddTranslation->setEnabled(!VocabLoading() &&
                                  CanRecordTranslation(PickedWord(), fromQt(Edit1->text())));
}

// The default display shows the picked word's default translation, "-" when it has none.
void TfrmMain::ShowDefaultOfPickedWord() {
    const std::string translation = FileConfig->ReadString(kDefaultsSection, PickedWord(), "");
    Label4->setText(translation.empty() ? QStringLiteral("-") : ShownText(translation));
}

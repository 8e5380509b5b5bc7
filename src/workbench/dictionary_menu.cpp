// The dictionaries and Hunspell in the text box's context menu: a submenu "&Dictionary"
// with the dictionaries' translations of the picked word (choosing one records it and
// replaces the word in place, as a translation item does), and for a word that neither
// the vocabulary, nor a dictionary, nor Hunspell knows, "Did you mean: ..." at the top
// (choosing one corrects the word in the text, one undo step, and picks it again).
#include "common/text.h"
#include "data/vocab.h"
#include "data/vocab_entry.h"
#include "dictionary/word_suggestions.h"
#include "mainwindow/main_window.h"
#include "widgets/busy_cursor.h"
#include "widgets/error_report.h"
#include "widgets/list_box.h"
#include "widgets/text_box.h"
#include "widgets/vocab_events.h"
#include "widgets/win1252.h"
#include "workbench/menu_caption.h"
#include "workbench/replacement_rules.h"
#include "workbench/word_help_source.h"

#include <QMenu>
#include <algorithm>

void TfrmMain::AddDictionaryItems() {
    qDeleteAll(dictionaryMenus_); // takes its items out of the menu too
    dictionaryMenus_.clear();
    const WordHelp help = HelpSource->Help();
    if (!help.HasDictionaries() || !IsTranslatableWord(PickedWord())) return;
    DictionaryLookup lookup = LookUpWord(help, PickedWord(), kDictionaryMenuSuggestions);
    HelpSource->Report(lookup.errors);
    // The rows above list the vocabulary's translations already.
    std::vector<std::string>& suggestions = lookup.suggestions;
    std::erase_if(suggestions, [this](const std::string& s) {
        for (int row = 0; row < lbxTranslations->count(); ++row)
            if (LCase(lbxTranslations->RowText(row)) == LCase(s)) return true;
        return false;
    });
    if (suggestions.empty()) return;
    if (suggestions.size() > kDictionaryMenuSuggestions)
        suggestions.resize(kDictionaryMenuSuggestions);
    auto* menu = new QMenu(QStringLiteral("&Dictionary"), PopupMenu1);
    menu->setObjectName(QStringLiteral("mnuDictionary"));
    menu->setEnabled(!VocabLoading()); // its items record a translation
    for (const std::string& translation : suggestions) {
        QAction* item = NewTranslationItem(translation, menu);
        menu->addAction(item);
        connect(item, &QAction::triggered, this,
                Guarded(this, [this, item] { DictionaryItemClick(item); }));
    }
    PopupMenu1->insertMenu(MenuItem1, menu); // just above the fixed items
    dictionaryMenus_ << menu;
}

void TfrmMain::AddSpellingItems() {
    const WordHelp help = HelpSource->Help();
    // While the vocabulary loads, a word it knows would look unknown.
    if (!help.morphology || VocabLoading() || !IsTranslatableWord(PickedWord()) ||
        lbxTranslations->count() > 0)
        return;
    std::vector<std::string> spellings;
    {
        BusyCursor busy; // a misspelled word can take Hunspell a good part of a second
        spellings = DidYouMean(help, PickedWord(), Vocab);
    }
    QAction* above = PopupMenu1->actions().constFirst();
    for (const std::string& spelling : spellings) {
        auto* item = new QAction(MenuCaption("Did you mean: " + spelling), PopupMenu1);
        item->setData(QByteArray::fromStdString(spelling));
        connect(item, &QAction::triggered, this,
                Guarded(this, [this, item] { SpellingItemClick(item); }));
        PopupMenu1->insertAction(above, item);
    }
}

// Recorded as "Add new translation" records one, then put in as a translation item.
void TfrmMain::DictionaryItemClick(QAction* sender) {
    const std::string translation = TranslationOf(sender);
    if (CanRecordTranslation(PickedWord(), translation)) {
        lbxTranslations->AddRow(translation);
        RecordTranslation(TranslationEntry(PickedWord(), translation));
    }
    wordmenuClick(sender);
}

// The picked word (the selection) corrected in the text, then picked again, so the panel
// and the pane show what the corrected word has.
void TfrmMain::SpellingItemClick(QAction* sender) {
    const int p = memMainTextBox->SelStart();
    const std::string written = memMainTextBox->SelText();
    if (written.empty()) return;
    memMainTextBox->SetSelText(SpellingReplacement(written, TranslationOf(sender)));
    PickWordAtOffset(p);
}

#pragma once
// Options > "&Dictionaries...": which dictd dictionaries give translations (those
// installed and those in the data folder's "dictionaries" folder), in which order and
// which read in reverse; and which Hunspell dictionaries give the base forms and the
// spelling of the language of the texts, in which order. The caller keeps the choice.
#include "dictionary/word_help.h"

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QTreeWidget;

class DictionariesWindow : public QDialog {
    Q_OBJECT
public:
    // userFolder: the data folder's own dictionaries, named in the window's advice.
    DictionariesWindow(QWidget* parent, const WordHelpChoice& choice,
                       const std::string& userFolder);

    // The choice as the window shows it: the checked rows, top to bottom.
    std::vector<DictionaryChoice> ChosenDictionaries() const;
    std::vector<std::string> ChosenHunspell() const;

    QTreeWidget* lstDictionaries; // checked: used; the third column: read in reverse
    QPushButton* btnDictionaryUp;
    QPushButton* btnDictionaryDown;
    QListWidget* lstHunspell; // checked: used
    QPushButton* btnHunspellUp;
    QPushButton* btnHunspellDown;
};

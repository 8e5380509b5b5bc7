#pragma once
// The vocabulary window: every entry as a row of word and translation, a filter that
// matches as the user types, editing in place, adding and deleting. Every change is
// saved at once and announced with VocabChanged(), so the translation panel follows.
#include "vocabulary/vocab_table_model.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// A dialog that does not block the main window: a window of its own for screen readers
// (its title is announced), closed with Esc or "Close".
class VocabularyWindow : public QDialog {
    Q_OBJECT
public:
    explicit VocabularyWindow(QWidget* parent);

    QLineEdit* edtFilter;
    QComboBox* cbxMatch; // the VocabMatch values, in their order
    QPushButton* btnShowPicked;
    QTableView* tblEntries;
    QLabel* lblCount;
    QLineEdit* edtWord;
    QLineEdit* edtTranslation;
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QLabel* lblStatus; // what the last command did
    QPushButton* btnClose;

    VocabTableModel* Model() const { return model_; }

    // The word that "Show picked word" shows; the main window's picks set it.
    void SetPickedWord(const QString& word) { pickedWord_ = word; }

    void FilterChange();
    void btnShowPickedClick();
    void btnAddClick();
    void btnDeleteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void WireEvents();
    bool CommitEdit(int entryIndex, VocabTableModel::Column column, const std::string& text);
    // After a change of the vocabulary made here: the other windows learn of it, and
    // the file is saved.
    void Publish();
    // A message box, shown once the command that asked for it has returned (an edit
    // commits while its editor closes, and a box there would close it a second time).
    void Tell(const QString& message);
    void KeepCurrentRow();
    void RestoreCurrentRow();
    void ShowCount();

    VocabTableModel* model_;
    std::string current_; // the entry to make current after the next refresh
    int currentColumn_ = 0;
    std::optional<QString> pickedWord_; // none before the first pick
};

#pragma once
// TfrmAuto, the translation choice dialog ("Automated Translation"). It asks
// what replaces one word during a translation pass. It shows the word, its line and the
// translations the vocabulary records; the user selects one, adds one ("&Add": saved to
// the vocabulary at once), fixes one for the current text ("Always use this
// translation"), or declines.
//
// The pending choice is the caption of Label7: the selected row, or the word while no
// row is selected. "&Add" selects the row it adds, so what is highlighted is always
// what "O&K" inserts.
#include "translation/pass_rules.h"

#include <QDialog>
#include <exception>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class ListBox;

class TfrmAuto : public QDialog, public ChoiceDialog {
    Q_OBJECT
public:
    TfrmAuto();
    ~TfrmAuto() override;

    QLabel* Label1;       // "Word:"
    QLabel* Label2;       // the word, lower case
    QLabel* Label5;       // "Context:"
    QLabel* Label6;       // the line, lower case
    QLabel* Label3;       // "&Translations"
    ListBox* ListBox1;    // known translations, then the ones added
    QLabel* Label7;       // the pending choice
    QPushButton* Button5; // "Al&ways use this translation"
    QLabel* Label4;       // "&New: "
    QLineEdit* Edit1;     // the new translation
    QPushButton* Button1; // "&Add"
    QPushButton* Button2; // "O&K"
    QPushButton* Button3; // "&Cancel"
    QPushButton* Button4; // "&STOP!"

    void FormShow();      // the dialog opens
    void FormClose();     // the dialog closes: nothing
    void ListBox1Click(); // ListBox1, a row selected by the user: the pending choice
    void ListBox1Enter(); // ListBox1 takes the focus: "O&K" is the default button
    void Edit1Change();   // Edit1's text changed: "&Add" follows it
    void Edit1Enter();    // Edit1 takes the focus: "&Add" is the default button
    void Edit1Exit();     // Edit1 loses the focus: no default button
    void Button1Click();  // Button1 "&Add": the new translation, saved at once
    void Button4Click();  // Button4 "&STOP!": nothing beyond its modal result
    void Button5Click();  // Button5 "Always use this translation": the fixed translation

    // ChoiceDialog
    void Prepare(const std::string& word, const std::string& context,
                 const std::vector<std::string>& rows, const std::string& pendingChoice) override;
    int ShowModal() override;
    std::string PendingChoice() const override;

    void done(int result) override;
    // Esc and the window's close box: modal result 2, like "&Cancel".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void WireEvents();
    // Runs a handler of the dialog; an error closes the dialog and is kept for the
    // command that opened it, which rethrows it once the dialog is closed.
    template <class Handler> void Run(Handler handler);
    // Closes with the modal result already set, unless a handler's error closed it.
    void CloseWithResult(int result, void (TfrmAuto::*handler)());
    void EnableChoiceButtons();
    void ShowSelection();

    std::exception_ptr handlerError_;
    std::string wordChoice_; // the pending choice while no row is selected

    // Answer once per pass: the check box below the buttons, unchecked at every showing.
public:
    QCheckBox* chkEveryOccurrence;
    bool AnswerForEveryOccurrence() const override;

private:
    void BuildAnswerOnceBox();

    // Dictionary suggestions: a list below the answer-once box, there while dictionaries
    // or Hunspell are (translation/dictionary_suggestions.cpp).
public:
    QLabel* lblSuggestions;  // "D&ictionary suggestions"
    ListBox* lbxSuggestions; // the dictionaries' and the base forms' translations
    void SuggestionClick();  // a suggestion selected: it goes into "&New:"
    void SuggestionEnter();  // Enter on it: "&Add", then the list has the focus

private:
    void BuildSuggestionList();
    // Prepare's part: the word's suggestions, or the list hidden without any help.
    void FillSuggestions(const std::string& word);
    // The keys that move between the two lists; true when one was taken.
    bool SuggestionKey(QObject* watched, QKeyEvent* key);
    int heightWithoutSuggestions_ = 0;
};

extern TfrmAuto* frmAuto;

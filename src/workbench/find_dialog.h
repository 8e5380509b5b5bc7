#pragma once
// Edit > "&Find...": the text to look for and how, beside the text box. It stays open
// while the user works; "&Next" and "&Previous" (and F3, Shift+F3 in the main window)
// select the next or previous place of the text.
#include "workbench/text_search_rules.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent);

    QLineEdit* edtFind;           // "&Find:"
    QCheckBox* chkWholeWords;     // "Whole &words"
    QCheckBox* chkMatchCase;      // "Match &case"
    QPushButton* btnFindNext;     // "&Next", the default button
    QPushButton* btnFindPrevious; // "&Previous"
    QPushButton* btnClose;        // "Close", and Esc
    QLabel* lblResult;            // what the last search found

    std::string What() const;
    FindOptions Options() const;
    void ShowResult(const QString& text);

signals:
    void findRequested(bool forward);
};

#pragma once
// TfrmFlexion, the inflection generator dialog ("Flexion"). It lists the
// nominal forms (plural, feminine) and the verbal forms of the word in Label1. The
// caller sets Label1 and shows the dialog modally; the forms are only listed, never
// written anywhere.
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class ListBox;

class TfrmFlexion : public QDialog {
    Q_OBJECT
public:
    TfrmFlexion();
    ~TfrmFlexion() override;

    QLabel* Label1; // the word to inflect
    QTabWidget* Notebook1;
    QWidget* Page1;       // "Nominal"
    QCheckBox* CheckBox1; // "Gender"
    QCheckBox* CheckBox2; // "Number"
    ListBox* ListBox1;    // the nominal forms
    QPushButton* Button3; // "OK"
    QWidget* Page2;       // "Verbal"
    QGroupBox* GroupBox1; // "Tenses"
    QPushButton* Button1; // "Generate"
    QPushButton* Button2; // "OK"
    ListBox* ListBox2;    // the verbal forms, never emptied
    // The status line below the pages: the word's base forms with their grammar, when
    // Hunspell knows the word ("falar — verb, 1st person plural, imperfect"); hidden
    // otherwise.
    QLabel* lblBaseForms;
    void ShowBaseForms(const std::vector<std::string>& labels);

    void FormCreate();            // the dialog is created: Notebook1 fills it
    void FormShow();              // the dialog opens: the nominal forms
    void CheckBox1Change();       // "Gender" or "Number" toggled: the nominal forms again
    void Button1Click();          // Button1 "Generate": appends the verbal forms
    void Notebook1ChangeBounds(); // Notebook1 moved or resized: nothing

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void WireEvents();

    QVBoxLayout* client_;
};

extern TfrmFlexion* frmFlexion;

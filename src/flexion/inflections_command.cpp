// Options > "&Inflections...": the inflection generator for the picked word.
#include "dictionary/grammar_label.h"
#include "flexion/inflection_dialog.h"
#include "mainwindow/main_window.h"
#include "widgets/win1252.h"
#include "workbench/word_help_source.h"

#include <QLabel>

void TfrmMain::mnuInflectionsClick() {
    frmFlexion->Label1->setText(toQt(PickedWord()));
    // The status line names the word's base forms when Hunspell knows the word.
    std::vector<std::string> labels;
    if (Morphology* morphology = HelpSource->Help().morphology)
        labels = BaseFormLabels(PickedWord(), *morphology);
    frmFlexion->ShowBaseForms(labels);
    frmFlexion->exec();
}

// Options > "&Inflections...": the inflection generator for the picked word.
#include "flexion/inflection_dialog.h"
#include "mainwindow/main_window.h"
#include "widgets/win1252.h"

#include <QLabel>

void TfrmMain::mnuInflectionsClick() {
    frmFlexion->Label1->setText(toQt(PickedWord()));
    frmFlexion->exec();
}

#include "app/program.h"

#include "app/message_box.h"
#include "app/umainform.h"
#include "flexion/unit3.h"
#include "translation/unit2.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

void CreateProgramWindows() {
    new TfrmMain; // sets frmMain
    new TfrmAuto;                 // sets frmAuto; hidden until a translation pass asks
    frmFlexion = new TfrmFlexion; // hidden until the "&Inflections..." command
}

void ReportStartupProblems() {
    if (frmMain->VocabularyLoading()) { // one report, with the vocabulary's problem if any
        frmMain->ReportStartupProblemsWhenLoaded();
        return;
    }
    if (frmMain->StartupProblems().isEmpty()) return;
    ShowErrorReport(frmMain, QStringLiteral("Some files could not be opened; the program works "
                                            "without them:\n\n") +
                                 frmMain->StartupProblems().join(QLatin1Char('\n')));
}

void DestroyProgramWindows() {
    delete frmMain;
    delete frmAuto;
    delete frmFlexion;
}

int RunProgram(int argc, char** argv) {
    // Only the name: a display name would be appended to every dialog's caption
    // ("Flexion — ..."); message boxes take the name as their title all the same.
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));

    CreateProgramWindows();
    frmMain->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frmMain->size(),
                                             frmMain->screen()->availableGeometry()));
    frmMain->show();
    ReportStartupProblems();
    const int result = QApplication::exec();
    DestroyProgramWindows();
    return result;
}

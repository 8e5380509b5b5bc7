#include "app/program.h"

#include "desktop/command_line.h"
#include "desktop/desktop_integration.h"
#include "desktop/window_place.h"
#include "flexion/inflection_dialog.h"
#include "mainwindow/main_window.h"
#include "safety/signal_close.h"
#include "safety/single_copy.h"
#include "translation/choice_dialog.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <memory>

namespace {

// The three windows, owned here from start-up to the end. Each sets its global
// (frmMain, frmAuto, frmFlexion) while it lives.
struct ProgramWindows {
    std::unique_ptr<TfrmMain> main = std::make_unique<TfrmMain>();
    std::unique_ptr<TfrmAuto> choice = std::make_unique<TfrmAuto>(); // hidden until a pass asks
    std::unique_ptr<TfrmFlexion> flexion = std::make_unique<TfrmFlexion>(); // hidden until Ctrl+I
    ~ProgramWindows() { main.reset(); } // the main window goes first, as it came first
};

std::unique_ptr<ProgramWindows>& Windows() {
    static std::unique_ptr<ProgramWindows> windows;
    return windows;
}

} // namespace

void CreateProgramWindows() {
    Windows() = std::make_unique<ProgramWindows>();
    OpenCentredOn(frmAuto, frmMain);
    OpenCentredOn(frmFlexion, frmMain);
}

void DestroyProgramWindows() { Windows().reset(); }

int RunProgram(int argc, char** argv) {
    // Only the name: a display name would be appended to every dialog's caption
    // ("Flexion — ..."); message boxes take the name as their title all the same.
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    // Before the application object: --help and --version need no display.
    const CommandLine commandLine = ParseCommandLine(ArgumentsOf(argc, argv));
    if (commandLine.action != CommandLine::Action::Run) return FinishCommandLine(commandLine);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    JoinDesktop();
    // Before anything touches a data file.
    if (!ChooseAndUseDataFolder(commandLine.dataFolder)) return 1;

    // Held until the program returns, after the close has saved everything.
    if (!TakeDataFolder()) return kAlreadyRunningExitCode;
    InstallCloseOnSignalsAndLogout(app,
                                   [] { return frmMain ? frmMain->CloseWithoutQuestions() : 0; });

    CreateProgramWindows();
    CloseWithoutQuestionsOnDisplayLoss();
    frmMain->PlaceOnScreen();
    frmMain->show();
    frmMain->ReportStartupProblems();
    frmMain->OfferRecoveryCopies();
    if (!commandLine.file.isEmpty()) OpenFileFromCommandLine(commandLine.file);
    const int result = QApplication::exec();
    DestroyProgramWindows();
    ReleaseDataFolder();
    return result;
}

#include "app/program.h"

#include "app/command_line.h"
#include "app/desktop_integration.h"
#include "app/message_box.h"
#include "app/signal_close.h"
#include "app/single_copy.h"
#include "app/umainform.h"
#include "app/window_place.h"
#include "flexion/unit3.h"
#include "translation/unit2.h"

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

void ReportStartupProblems() {
    if (frmMain->VocabularyLoading()) { // one report, with the vocabulary's problem if any
        frmMain->ReportStartupProblemsWhenLoaded();
        return;
    }
    if (frmMain->StartupProblems().isEmpty()) return;
    ShowErrorReport(frmMain, QStringLiteral("Some files could not be opened, or will not be "
                                            "replaced by a save; the program works without "
                                            "them:\n\n") +
                                 frmMain->StartupProblems().join(QLatin1Char('\n')));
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
    const std::unique_ptr<QLockFile> dataFolderLock = TakeDataFolder();
    if (!dataFolderLock) return kAlreadyRunningExitCode;
    InstallCloseOnSignalsAndLogout(app);

    CreateProgramWindows();
    frmMain->PlaceOnScreen();
    frmMain->show();
    ReportStartupProblems();
    frmMain->OfferRecoveryCopies();
    if (!commandLine.file.isEmpty()) OpenFileFromCommandLine(commandLine.file);
    const int result = QApplication::exec();
    DestroyProgramWindows();
    return result;
}

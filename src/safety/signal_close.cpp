#include "safety/signal_close.h"

#include "safety/single_copy.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

int gSignalSocket[2] = {-1, -1}; // [0] written by the handler, [1] read by the notifier
std::function<int()> gCloseWithoutQuestions;

void OnSignal(int signalNumber) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(gSignalSocket[0], &byte, 1);
    errno = savedErrno;
}

bool gEnding = false; // a second signal while the saves run changes nothing

} // namespace

void EndProgramWithoutQuestions() {
    if (gEnding) return;
    gEnding = true;
    const int status = gCloseWithoutQuestions ? gCloseWithoutQuestions() : 0;
    // Inside a dialog's event loop the command that opened it would go on after the
    // loop ends (a translation pass would show its next word), and a message box of
    // start-up runs before the main loop, which exit() alone would not end: end right
    // here instead. Everything is on disk already.
    if (QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget()) {
        std::fflush(nullptr);
        ReleaseDataFolder(); // the lock's owner is skipped too
        std::_Exit(status);
    }
    QCoreApplication::exit(status);
}

void CloseWithoutQuestionsOnDisplayLoss() {
    // Registered after what the close uses was made, so it runs before that goes. A
    // normal end has closed the windows already; the callback then finds nothing to do.
    std::atexit([] {
        if (gEnding || !gCloseWithoutQuestions) return;
        gEnding = true;
        gCloseWithoutQuestions();
        ReleaseDataFolder();
    });
}

void InstallCloseOnSignalsAndLogout(QApplication& app, std::function<int()> closeWithoutQuestions) {
    gCloseWithoutQuestions = std::move(closeWithoutQuestions);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalSocket) != 0) {
        std::perror("Cannot watch for termination signals");
        return;
    }
    auto* notifier = new QSocketNotifier(gSignalSocket[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        std::array<char, 16> drained{};
        while (::read(gSignalSocket[1], drained.data(), drained.size()) > 0) {
        }
        EndProgramWithoutQuestions();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signalNumber, &action, nullptr);

    // A logout asks every program to save before the session ends.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &app,
        [](QSessionManager&) { EndProgramWithoutQuestions(); }, Qt::DirectConnection);
}

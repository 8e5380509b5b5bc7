#pragma once
// Ending the program from outside: SIGTERM, SIGHUP and SIGINT, and a desktop logout
// (the session manager's commit-data request), run the close saves without asking
// anything and end the program.
//
// A signal handler may do almost nothing safely, so it only writes the signal's number
// into one end of a socket pair (the self-pipe pattern); a QSocketNotifier on the
// other end runs the close on the GUI thread, between two events.
#include <functional>

class QApplication;

// Installs the handlers and the logout connection; called once, before the windows.
// closeWithoutQuestions runs the saves of a normal close without asking anything (the
// text's unsaved changes go to a recovery copy) and gives the exit status: 0 when
// everything was saved, else 1 (the errors go to standard error, since no one may be
// there to read a box).
void InstallCloseOnSignalsAndLogout(QApplication& app, std::function<int()> closeWithoutQuestions);

// The close without questions, then the end of the program with its status.
void EndProgramWithoutQuestions();

// When the display goes away (the X server dies), the toolkit ends the program at once
// with exit(); from then on, that end runs the close without questions first, so the
// text's unsaved changes reach their recovery copy as on a signal. Called once the
// windows exist (what the close needs lives until after it has run).
void CloseWithoutQuestionsOnDisplayLoss();

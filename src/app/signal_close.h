#pragma once
// Ending the program from outside: SIGTERM, SIGHUP and SIGINT, and a desktop logout
// (the session manager's commit-data request), run the close saves without asking
// anything and end the program.
//
// A signal handler may do almost nothing safely, so it only writes the signal's number
// into one end of a socket pair (the self-pipe pattern); a QSocketNotifier on the
// other end runs the close on the GUI thread, between two events.
class QApplication;

// Installs the handlers and the logout connection; called once, before the windows.
void InstallCloseOnSignalsAndLogout(QApplication& app);

// The close without questions: the saves of a normal close, the text's unsaved changes
// kept in a recovery copy, then the end of the program with status 0 (1 when a save
// failed; the errors go to standard error, since no one may be there to read a box).
void EndProgramWithoutQuestions();

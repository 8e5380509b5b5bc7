#pragma once
// The program's command line: --help, --version, --data-dir FOLDER and one text file
// to open. Parsed before the application object exists, so --help and --version work
// without a display.
#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Action {
        Run,    // start the window
        Print,  // print `output` to standard output and end with exit code 0
        Refuse, // print `output` to standard error and end with exit code 2
    };
    Action action = Action::Run;
    QString output;
    QString dataFolder; // --data-dir, absolute; empty when not given
    QString file;       // the text file to open, absolute; empty when none
};

// The arguments as the program got them, the program's name first. Relative paths are
// taken from the current folder. Qt's own window options (-style, -platform...) are
// accepted and left to the application object.
CommandLine ParseCommandLine(const QStringList& arguments);

// The process's arguments before the application object exists, decoded as Qt does.
QStringList ArgumentsOf(int argc, char** argv);

// For Print and Refuse: writes the output where it belongs and gives the exit code.
int FinishCommandLine(const CommandLine& commandLine);

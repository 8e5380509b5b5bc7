#include "desktop/command_line.h"

#include "desktop/program_info.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// The options the application object takes for itself. They are declared here, hidden,
// so that their values are not taken for the file to open; the application object
// reads them again from the same arguments.
void AcceptQtOptions(QCommandLineParser& parser) {
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString Absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

CommandLine Refuse(const QString& why, const QString& program) {
    return {CommandLine::Action::Refuse,
            QStringLiteral("%1: %2\nTry \"%1 --help\" for the options.\n").arg(program, why),
            {},
            {}};
}

} // namespace

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

CommandLine ParseCommandLine(const QStringList& arguments) {
    const QString program =
        arguments.isEmpty() ? QString::fromLatin1(kProgramId) : QFileInfo(arguments[0]).fileName();

    QCommandLineParser parser;
    // "-platform" is one option, as the application object reads it, not eight letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Translate a text word by word while building your own vocabulary."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Keep the vocabulary, the default text and the settings in <folder> "
                       "(created when missing) instead of the program's data folder."),
        QStringLiteral("folder"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(dataDir);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A text file to open at start, as \"Open file\" "
                                                "does (its settings file beside it)."),
                                 QStringLiteral("[file]"));
    AcceptQtOptions(parser);

    if (!parser.parse(arguments)) return Refuse(parser.errorText(), program);
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), program);
        return {CommandLine::Action::Print, text, {}, {}};
    }
    if (parser.isSet(version))
        return {CommandLine::Action::Print,
                QStringLiteral("%1 %2\n").arg(QString::fromLatin1(kProgramName),
                                              QString::fromLatin1(ProgramVersion())),
                {},
                {}};

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) return Refuse(QStringLiteral("only one file can be opened"), program);
    if (parser.isSet(dataDir) && parser.value(dataDir).isEmpty())
        return Refuse(QStringLiteral("--data-dir needs a folder"), program);

    CommandLine result;
    if (parser.isSet(dataDir)) result.dataFolder = Absolute(parser.value(dataDir));
    if (!files.isEmpty()) result.file = Absolute(files[0]);
    return result;
}

int FinishCommandLine(const CommandLine& commandLine) {
    const bool refused = commandLine.action == CommandLine::Action::Refuse;
    std::fputs(commandLine.output.toLocal8Bit().constData(), refused ? stderr : stdout);
    return refused ? 2 : 0;
}

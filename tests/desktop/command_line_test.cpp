// The command line and the data folder: options parsed without a display, a file named
// at start opened as "Open file" opens it, and the folder the data files go to.
#include "data/config.h"
#include "desktop/command_line.h"
#include "desktop/desktop_integration.h"
#include "support/program_fixture.h"
#include "support/unprivileged.h"
#include "widgets/text_box.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // The real executable, with no display and no platform chosen: the help and the
    // version print and end at once, and a wrong call ends with the usage error.
    void printsWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdOut");
        QTest::addColumn<QString>("stdErr");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: tarvenor [options] [file]"
                                << "";
        QTest::newRow("-h names every option") << QStringList{"-h"} << 0 << "--data-dir <folder>"
                                               << "";
        QTest::newRow("--version")
            << QStringList{"--version"} << 0 << "Tarvenor Translation Desktop 1.0.5\n"
            << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "Unknown option 'bogus'.";
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << 2 << ""
                                   << "only one file can be opened";
        QTest::newRow("--data-dir without its folder") << QStringList{"--data-dir"} << 2 << ""
                                                       << "Missing value after '--data-dir'.";
    }
    void printsWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, stdOut);
        QFETCH(QString, stdErr);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TARVENOR_EXE), arguments);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        if (stdOut.endsWith('\n')) QCOMPARE(out, stdOut);
        QVERIFY2(out.contains(stdOut), qPrintable(out));
        QVERIFY2(err.contains(stdErr), qPrintable(err));
        QCOMPARE(out.isEmpty(), stdOut.isEmpty());
    }

    // Paths come back absolute; the application object's own options are left to it and
    // their values are not taken for the file.
    void parsesFileAndDataFolder_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("dataFolder");
        const QString here = QDir::currentPath();
        QTest::newRow("nothing") << QStringList{} << ""
                                 << "";
        QTest::newRow("relative file") << QStringList{"texts/a.txt"} << here + "/texts/a.txt"
                                       << "";
        QTest::newRow("absolute file and folder")
            << QStringList{"--data-dir", "/tmp/d", "/x/a b.txt"} << "/x/a b.txt"
            << "/tmp/d";
        QTest::newRow("folder with =") << QStringList{"--data-dir=rel"} << "" << here + "/rel";
        QTest::newRow("Qt's -style takes its value")
            << QStringList{"-style", "fusion", "a.txt"} << here + "/a.txt"
            << "";
        QTest::newRow("Qt's -reverse takes none")
            << QStringList{"-reverse", "a.txt"} << here + "/a.txt"
            << "";
    }
    void parsesFileAndDataFolder() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, dataFolder);
        const CommandLine line = ParseCommandLine(QStringList{"tarvenor"} + arguments);
        QCOMPARE(line.action, CommandLine::Action::Run);
        QCOMPARE(line.file, file);
        QCOMPARE(line.dataFolder, dataFolder);
    }

    // A file named at start opens with its settings file; one that cannot be opened is
    // reported and the program goes on with its text.
    void opensTheNamedFile_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("existing file") << true;
        QTest::newRow("missing file") << false;
    }
    void opensTheNamedFile() {
        QFETCH(bool, exists);
        ProgramFixture p;
        if (exists) p.folder.Write("story.txt", "a story\n");
        const std::string before = p.Box()->Text();

        OpenFileFromCommandLine(QString::fromStdString(p.folder.Path("story.txt")));
        const QStringList errors = p.Errors();
        QCOMPARE(errors.size(), exists ? 0 : 1);
        QCOMPARE(p.Box()->Text(), exists ? "a story" : before);
        QCOMPARE(p.folder.Exists("story.txt.cfg"), exists);
        QCOMPARE(FileConfig->FileName(),
                 exists ? p.folder.Path("story.txt.cfg") : p.folder.Path("defaulttext.txt.cfg"));
        if (!exists) {
            QVERIFY(errors[0].contains("file named on the command line"));
            QVERIFY(errors[0].contains("story.txt"));
        }
    }

    // The unsaved-changes rule holds for the named file too: kept text, no open.
    void namedFileAsksBeforeDroppingChanges() {
        ProgramFixture p;
        p.boxes.answers.push_back(QMessageBox::Cancel);
        p.folder.Write("story.txt", "a story");
        p.Box()->SetText("typed"); // an edit: unsaved
        OpenFileFromCommandLine(QString::fromStdString(p.folder.Path("story.txt")));
        QCOMPARE(p.Questions().size(), 1);
        QCOMPARE(p.Box()->Text(), std::string("typed"));
    }

    // Where the data files go: a named folder always; the program's folder when it is
    // writable and not an installed copy; otherwise the per-user folder.
    void choosesTheDataFolder_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("reason");
        using R = DataFolderChoice::Reason;
        QTest::newRow("writable program folder")
            << false << false << false << int(R::BesideProgram);
        QTest::newRow("read-only program folder") << false << true << false << int(R::PerUser);
        QTest::newRow("installed, even when writable") << false << false << true << int(R::PerUser);
        QTest::newRow("named folder wins") << true << true << true << int(R::CommandLine);
    }
    void choosesTheDataFolder() {
        QFETCH(bool, named);
        QFETCH(bool, readOnly);
        QFETCH(bool, installed);
        QFETCH(int, reason);
        QTemporaryDir root;
        const std::string prefix = root.path().toStdString();
        const std::string bin = prefix + "/bin/", own = prefix + "/home/.local/share/tarvenor/",
                          mine = prefix + "/mine/";
        QVERIFY(QDir().mkpath(QString::fromStdString(bin)));
        if (installed) {
            QVERIFY(QDir().mkpath(QString::fromStdString(prefix + "/share/applications")));
            WriteFileAtomic(prefix + "/share/applications/tarvenor.desktop", "");
        }
        // Reached by everyone; writable by everyone unless read-only.
        QCOMPARE(::chmod(prefix.c_str(), 0755), 0);
        QCOMPARE(::chmod(bin.c_str(), readOnly ? 0555 : 0777), 0);
        DataFolderChoice choice;
        {
            AsUnprivilegedUser user;
            QCOMPARE(IsWritableFolder(bin), !readOnly);
            choice = ChooseDataFolder(named ? mine : "", bin, own);
        }
        const std::string expected[] = {mine, bin, own};
        QCOMPARE(int(choice.reason), reason);
        QCOMPARE(choice.folder, expected[reason]);
    }

    // The chosen folder is made when missing and every data file goes there.
    void dataFolderIsMadeAndUsed() {
        ProgramFixture p({.started = false}); // its folder stands aside for the chosen one
        const QString named = QString::fromStdString(p.folder.Path("new/data"));
        QVERIFY(ChooseAndUseDataFolder(named));
        QCOMPARE(AppPath(), named.toStdString() + "/");
        QCOMPARE(DataFolderReason(), DataFolderChoice::Reason::CommandLine);
        p.Start();
        QVERIFY(p.Close());
        p.Stop();
        for (const char* name :
             {"default.tdv", "defaulttext.txt", "appconfig.ini", "defaulttext.txt.cfg"})
            QVERIFY2(QFile::exists(named + "/" + name), name);
    }

    void unusableDataFolderIsReported() {
        QTemporaryDir root;
        MessageBoxRecorder boxes;
        const QString file = root.path() + "/a-file";
        WriteFileAtomic(file.toStdString(), "x");
        QVERIFY(!ChooseAndUseDataFolder(file));
        QCOMPARE(boxes.Texts(MessageBoxCall::Error).size(), 1);
        QVERIFY(boxes.Texts(MessageBoxCall::Error)[0].contains("a-file"));
        SetAppPathForTesting("");
    }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"

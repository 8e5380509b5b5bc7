// The real program, ended from outside: SIGTERM, SIGHUP and SIGINT run the close saves
// without a question and end it with status 0; so does a desktop logout.
#include "safety/signal_close.h"
#include "support/program_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSessionManager>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <sys/stat.h>

class SignalCloseTest : public QObject {
    Q_OBJECT

    // Starts the real program on the folder, sends the signal once start-up is under
    // way, and returns its exit status.
    static int RunAndSignal(const TempAppFolder& folder, int signalNumber) {
        // The data files live beside the executable, so the program runs from a copy.
        const QString exe = QString::fromStdString(folder.Path("tarvenor"));
        if (!QFile::copy(TARVENOR_EXE, exe)) return -1;
        QProcess program;
        program.setProgram(exe);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start();
        if (!program.waitForStarted()) return -1;
        QElapsedTimer started;
        started.start();
        while (!folder.Exists("appconfig.ini") && started.elapsed() < 20000) QTest::qWait(20);
        ::kill(static_cast<pid_t>(program.processId()), signalNumber);
        if (!program.waitForFinished(20000)) {
            program.kill(); // a hang: the test fails below
            program.waitForFinished();
            return -2;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -3;
    }

private slots:
    void signalsRunTheCloseSaves_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalsRunTheCloseSaves() {
        QFETCH(int, signalNumber);
        TempAppFolder folder;
        folder.Write("default.tdv", "[b]=2\n[a]=1\n"); // the close writes it sorted, CR LF
        QCOMPARE(RunAndSignal(folder, signalNumber), 0);
        QCOMPARE(folder.Read("default.tdv"), std::string("[a]=1\r\n[b]=2\r\n"));
        QCOMPARE(folder.Read("defaulttext.txt"), kInitialText);
        QCOMPARE(folder.Read("appconfig.ini"), kFirstAppSettings);
    }

    // A signal while start-up's message box is open (its own event loop, before the
    // main one) still ends the program; a save that was refused gives status 1.
    void signalDuringAMessageBox() {
        TempAppFolder folder;
        folder.Write("default.tdv", "[a]=1\r\n");
        ::chmod(folder.Path("default.tdv").c_str(), 0444); // named at start-up, never replaced
        QCOMPARE(RunAndSignal(folder, SIGTERM), 1);
        QCOMPARE(folder.Read("default.tdv"), std::string("[a]=1\r\n"));
        QCOMPARE(folder.Read("defaulttext.txt"), kInitialText); // the other saves were made
    }

    // A logout: the session manager's commit-data request reaches the same close. (Qt
    // offers no way to make that request without a session manager, so the test checks
    // the connection and runs what it calls.)
    void logoutRunsTheCloseSaves() {
        ProgramFixture p;
        InstallCloseOnSignalsAndLogout(*qApp, [&p] { return p.Main()->CloseWithoutQuestions(); });
        // Connected (disconnecting finds the connection); the test then calls what it runs.
        QVERIFY(QObject::disconnect(qApp, &QGuiApplication::commitDataRequest, nullptr, nullptr));
        p.Main()->show();
        QTimer::singleShot(0, [] { EndProgramWithoutQuestions(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(p.boxes.calls.empty());
        QCOMPARE(p.folder.Read("defaulttext.txt"), kInitialText);
        QCOMPARE(p.folder.Read("appconfig.ini"), kFirstAppSettings);
        QVERIFY(!p.Main()->isVisible());
    }
};

QTEST_MAIN(SignalCloseTest)
#include "signal_close_test.moc"

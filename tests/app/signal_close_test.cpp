// The real program, ended from outside: SIGTERM, SIGHUP and SIGINT run the close saves
// without a question and end it with status 0; so does a desktop logout.
#include "app/signal_close.h"
#include "support/app_fixture.h"

#include <QApplication>
#include <QProcess>
#include <QSessionManager>
#include <QTest>
#include <QTimer>
#include <csignal>

namespace {
const std::string kInitialText = "This is a test. test_one\r\n"
                                 "One, two, three, four five, six, seven, \r\n"
                                 "eight, \r\n"
                                 "nine, ten.";
const std::string kAppConfig = "[settings]\r\nlanguage=eng\r\n\r\n[eng]\r\nSTR_NEW_TRANSLATION=New Translation\r\n";
} // namespace

class SignalCloseTest : public QObject {
    Q_OBJECT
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
        // The data files live beside the executable, so the program runs from a copy.
        const QString exe = QString::fromStdString(folder.Path("tarvenor"));
        QVERIFY(QFile::copy(TARVENOR_EXE, exe));
        folder.Write("default.tdv", "[b]=2\n[a]=1\n"); // the close writes it sorted, CR LF
        QProcess program;
        program.setProgram(exe);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start();
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(folder.Exists("appconfig.ini"), 20000); // start-up is under way
        ::kill(static_cast<pid_t>(program.processId()), signalNumber);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(folder.Read("default.tdv"), std::string("[a]=1\r\n[b]=2\r\n"));
        QCOMPARE(folder.Read("defaulttext.txt"), kInitialText);
        QCOMPARE(folder.Read("appconfig.ini"), kAppConfig);
    }

    // A logout: the session manager's commit-data request reaches the same close. (Qt
    // offers no way to make that request without a session manager, so the test checks
    // the connection and runs what it calls.)
    void logoutRunsTheCloseSaves() {
        TempAppFolder folder;
        MessageBoxRecorder boxes;
        RunningProgram program;
        InstallCloseOnSignalsAndLogout(*qApp);
        // Connected (disconnecting finds the connection); the test then calls what it runs.
        QVERIFY(QObject::disconnect(qApp, &QGuiApplication::commitDataRequest, nullptr, nullptr));
        program.Main()->show();
        QTimer::singleShot(0, [] { EndProgramWithoutQuestions(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(boxes.calls.empty());
        QCOMPARE(folder.Read("defaulttext.txt"), kInitialText);
        QCOMPARE(folder.Read("appconfig.ini"), kAppConfig);
        QVERIFY(!program.Main()->isVisible());
    }
};

QTEST_MAIN(SignalCloseTest)
#include "signal_close_test.moc"

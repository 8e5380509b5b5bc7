#pragma once
// Another program (support/outside_editor) edits the vocabulary file in every way it can
// while the main window's "Add translation" adds entries; after the close, the file
// must hold every entry of both sides and nothing else. A test runs it for a few
// seconds, bench_outside_edits for minutes.
#include "mainwindow/main_window.h"
#include "widgets/text_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <set>
#include <string>
#include <vector>

struct OutsideEdits {
    int added = 0;                    // entries added in the window
    std::vector<std::string> outside; // entries the other program added
    QString edits;                    // its edits by kind, "append=12 emptied=3 ..."
    bool editorFinished = false;
};

// Adds "[casa]=house N" entries in the window until the other program, started on the
// vocabulary file of `folder` for `seconds`, has finished.
inline OutsideEdits AddWhileEditedOutside(TfrmMain* w, const std::string& folder,
                                          const QString& editor, double seconds, int seed) {
    OutsideEdits run;
    w->memMainTextBox->ResetText("uma casa");
    w->memMainTextBox->SetSelStart(5);
    w->Memo1MouseDown(Qt::LeftButton, {}, {});
    QProcess other;
    other.start(editor, {QString::fromStdString(folder + "default.tdv"), QString::number(seconds),
                         QString::number(seed)});
    other.waitForStarted();
    while (other.state() != QProcess::NotRunning) {
        w->Edit1->setText(QStringLiteral("house %1").arg(run.added++));
        w->btnAddTranslation->click();
        QElapsedTimer pause; // the window's events meanwhile: the watcher, the saves' news
        pause.start();
        while (pause.elapsed() < 10) QApplication::processEvents(QEventLoop::AllEvents, 5);
        other.waitForFinished(0);
    }
    run.editorFinished = other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0;
    for (const QByteArray& line : other.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) run.outside.push_back(line.toStdString());
    run.edits = QString::fromUtf8(other.readAllStandardError()).trimmed();
    return run;
}

// What the vocabulary file holds against what both sides made: the entries missing, and
// the lines that neither side made (a cut line taken for an entry).
struct OutsideEditsCheck {
    std::vector<std::string> lost, strange;
};
inline OutsideEditsCheck CheckAfterOutsideEdits(const OutsideEdits& run,
                                                const std::vector<std::string>& startup,
                                                const std::vector<std::string>& fileLines) {
    std::set<std::string> made(startup.begin(), startup.end());
    for (int i = 0; i < run.added; ++i) made.insert("[casa]=house " + std::to_string(i));
    made.insert(run.outside.begin(), run.outside.end());
    const std::set<std::string> held(fileLines.begin(), fileLines.end());
    OutsideEditsCheck check;
    for (const std::string& e : made)
        if (!held.contains(e)) check.lost.push_back(e);
    for (const std::string& e : held)
        if (!made.contains(e)) check.strange.push_back(e);
    return check;
}

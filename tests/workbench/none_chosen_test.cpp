// Dictionaries and Hunspell dictionaries installed but none chosen: the program is
// exactly what it is on a machine without them. The windows, the context menu, the
// regular endings' hint, the word states, the statistics and the files written at
// close are compared with a run on which nothing is installed.
#include "support/program_fixture.h"
#include "support/word_help_files.h"

#include "translation/choice_dialog.h"
#include "workbench/text_statistics_window.h"
#include "workbench/word_help_source.h"
#include "workbench/word_highlighter.h"

#include <QMenu>
#include <QTextBlock>
#include <QTextLayout>

namespace {

const std::string kNoneChosen =
    "[dictionaries]\r\ndictionary1=none\r\n\r\n[morphology]\r\nhunspell=none\r\n";

// What a user sees and what the files hold, for a text "gatos casa xpto" with
// [gato]=cat recorded.
QStringList WhatTheProgramIs(const std::string& installed) {
    ProgramFixture p({.text = "gatos casa xpto",
                      .vocabulary = "[gato]=cat\r\n",
                      .appSettings = kNoneChosen,
                      .shown = true,
                      .installedDictionaries = installed,
                      .installedHunspell = installed});
    QStringList seen;
    const auto size = [](const QWidget* w) {
        return QStringLiteral("%1x%2").arg(w->width()).arg(w->height());
    };
    QTest::qWait(400); // past the moment the loading would start
    seen << size(p.Main()) << (p.Main()->dockDictionary ? "pane" : "no pane")
         << (p.Main()->mnuDictionaryPane->isChecked() ? "pane checked" : "pane unchecked");
    frmAuto->Prepare("gatos", " gatos ", {}, "gatos");
    seen << size(frmAuto) << (frmAuto->lbxSuggestions->isHidden() ? "no list" : "list");

    p.Main()->PickWordAtOffset(0);
    seen << p.Main()->StatusHint->text();
    p.Main()->PopupMenu1Popup();
    for (QAction* a : p.Main()->PopupMenu1->actions()) seen << a->text();
    p.Main()->PickWordAtOffset(11);
    p.Main()->PopupMenu1Popup();
    for (QAction* a : p.Main()->PopupMenu1->actions()) seen << a->text();

    p.Box()->viewport()->repaint();
    for (const QTextLayout::FormatRange& r : p.Box()->document()->begin().layout()->formats())
        seen << QString::number(r.format == WordHighlighter::Look(WordState::New));
    p.Main()->mnuTextStatistics->trigger();
    seen << p.Main()->frmStatistics->Summary() << p.Main()->frmStatistics->NewWordsText();
    p.Main()->frmStatistics->close();

    if (!p.Close()) seen << "did not close";
    seen << QString::fromStdString(p.folder.Read("appconfig.ini"))
         << QString::fromStdString(p.VocabFileBytes());
    return seen;
}

} // namespace

class NoneChosenTest : public QObject {
    Q_OBJECT
private slots:
    void asWithoutThem() {
        const word_help_files::Installed installed;
        const QStringList without = WhatTheProgramIs("");
        QVERIFY(without.contains(QStringLiteral("Base form gato: cat"))); // the regular endings
        QCOMPARE(WhatTheProgramIs(installed.Path()), without);
    }
};

QTEST_MAIN(NoneChosenTest)
#include "none_chosen_test.moc"

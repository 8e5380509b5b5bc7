// The source beside the text through the real main window: View > "&Source beside the
// text" and its setting, the source kept as a pass starts, the pane beside the text
// box, and the interlinear and two-column exports through the File menu.
#include "support/dialog_script.h"
#include "support/program_fixture.h"

#include "data/config.h"
#include "data/config_names.h"
#include "parallel/source_keeper.h"
#include "parallel/source_pane.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>

using namespace std::string_literals;

namespace {

// Every word fixed, so a pass asks nothing.
const std::string kFixed = "[alwaystranslate]\r\nol\xE1=hello\r\nmundo=world\r\no=the\r\n"
                           "gato=cat\r\n";
const std::string kText = "Ol\xE1, mundo.\r\nO gato.";

// Answers the next file dialog with a path and notes the file types it offered.
class SaveTo {
public:
    explicit SaveTo(std::string path) {
        SetFileDialogHookForTesting([this, path](QFileDialog* d) -> std::optional<std::string> {
            filters = d->nameFilters();
            return path;
        });
    }
    ~SaveTo() { SetFileDialogHookForTesting(nullptr); }
    QStringList filters;
};

std::string SourceBeside(const ProgramFixture& p, int textLine) {
    const SourcePane* pane = p.Main()->SourcePane1;
    const int line = pane->SourceLineOf(textLine);
    return line < 0 ? "<none>"s : pane->SourceLine(line);
}

void ShowPane(const ProgramFixture& p) {
    p.Main()->mnuSourceBeside->setChecked(true);
    QVERIFY(p.Main()->SourcePane1->isVisible());
}

} // namespace

class SourceCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // The pane is off at first; the setting is written only once the user changed it,
    // and a later start shows the pane again.
    void paneIsRemembered() {
        ProgramFixture p({.text = kText, .appSettings = "", .shown = true});
        QVERIFY(!p.Main()->SourcePane1->isVisible());
        QVERIFY(!p.Main()->lblSource->isVisible());
        QVERIFY(p.Close());
        QVERIFY(p.folder.Read("appconfig.ini").find("[source]") == std::string::npos);

        p.Stop();
        p.Start();
        p.Show();
        ShowPane(p);
        QVERIFY(p.Main()->lblSource->isVisible());
        QVERIFY(p.Close());
        QVERIFY(p.folder.Read("appconfig.ini").find("[source]\r\npane=on") != std::string::npos);

        p.Stop();
        p.Start();
        p.Show();
        QTRY_VERIFY(p.Main()->mnuSourceBeside->isChecked());
        QVERIFY(p.Main()->SourcePane1->isVisible());
    }

    // The default text has no source until a pass starts on it; then its copy is kept
    // beside it, and the pane shows each source line beside its translated line.
    void defaultTextSourceKeptAsThePassStarts() {
        ProgramFixture p({.text = kText, .vocabulary = "", .textSettings = kFixed, .shown = true});
        ShowPane(p);
        QVERIFY(p.Main()->SourcePane1->Warning());
        QVERIFY(p.Main()->lblSource->text().startsWith("No source yet"));
        QVERIFY(!p.folder.Exists("defaulttext.txt.original"));

        DialogScript script;
        p.Main()->btnTranslate->click();
        QCOMPARE(script.shown, 0);
        QCOMPARE(p.Box()->Text(), "|Hello|, |world|.\r\n|The| |cat|."s);
        const std::optional<SourceCopy> copy =
            ParseSourceCopy(p.folder.Read("defaulttext.txt.original"));
        QVERIFY(copy);
        QCOMPARE(copy->text, kText);

        QTRY_COMPARE(SourceBeside(p, 0), "Ol\xE1, mundo."s);
        QCOMPARE(SourceBeside(p, 1), "O gato."s);
        QVERIFY(!p.Main()->SourcePane1->Warning());
        QVERIFY(p.Main()->lblSource->text().startsWith("Source: the text as it stood"));

        // A second pass keeps the source it started from.
        p.Main()->btnTranslate->click();
        QCOMPARE(ParseSourceCopy(p.folder.Read("defaulttext.txt.original"))->text, kText);

        // The copy outlives the program: the next start shows the same source.
        QVERIFY(p.Close());
        p.Stop();
        p.Start();
        p.Show();
        QVERIFY(p.folder.Exists("defaulttext.txt.original"));
        QTRY_VERIFY(p.Main()->SourcePane1->isVisible());
        QTRY_COMPARE(SourceBeside(p, 1), "O gato."s);
    }

    // A line typed into the text stands beside no source line; the header says the
    // text no longer lines up, and the lines that match stay side by side.
    void linesAddedAreShownAsSuch() {
        ProgramFixture p({.text = kText, .vocabulary = "", .textSettings = kFixed, .shown = true});
        DialogScript script;
        p.Main()->btnTranslate->click();
        ShowPane(p);
        p.Box()->SetSelStart(0);
        QTest::keyClicks(p.Box(), "Novo.");
        QTest::keyClick(p.Box(), Qt::Key_Return);
        QTRY_COMPARE(SourceBeside(p, 2), "O gato."s);
        QCOMPARE(SourceBeside(p, 0), "<none>"s);
        QCOMPARE(SourceBeside(p, 1), "Ol\xE1, mundo."s);
        QVERIFY(p.Main()->SourcePane1->Warning());
        QVERIFY(p.Main()->lblSource->text().contains("1 line added, 0 lines removed"));
    }

    // A large text is paired on a worker thread: the lines stand in order meanwhile.
    void largeTextPairedOnAWorker() {
        std::string text;
        for (int i = 0; text.size() < 600'000; ++i) text += "Linha " + std::to_string(i) + ".\r\n";
        ProgramFixture p({.text = text, .shown = true});
        p.Main()->KeepSourceBeforePass(p.Box()->Text());
        p.Box()->SetSelStart(0);
        QTest::keyClicks(p.Box(), "Nova.");
        QTest::keyClick(p.Box(), Qt::Key_Return);
        ShowPane(p);
        QVERIFY(p.Main()->SourcePane1->Pairing());
        QVERIFY(p.Main()->lblSource->text().endsWith("Lining the text up with it\u2026"));
        QCOMPARE(SourceBeside(p, 1), "Linha 1."s); // in order
        QTRY_VERIFY(!p.Main()->SourcePane1->Pairing());
        QCOMPARE(SourceBeside(p, 0), "<none>"s);
        QCOMPARE(SourceBeside(p, 1), "Linha 0."s);
        QVERIFY(p.Main()->lblSource->text().contains("1 line added, 0 lines removed"));
    }

    // The caret's line is marked in the text box while the pane is shown, and only then.
    void caretLineMarked() {
        ProgramFixture p({.text = kText, .shown = true});
        p.Box()->SetSelStart(20);
        ShowPane(p);
        QCOMPARE(p.Box()->extraSelections().size(), 1);
        QCOMPARE(p.Box()->extraSelections()[0].cursor.blockNumber(), 1);
        p.Box()->SetSelStart(0);
        QCOMPARE(p.Box()->extraSelections()[0].cursor.blockNumber(), 0);
        // Another feature's extra selection stays when the pane goes.
        QTextEdit::ExtraSelection other;
        other.cursor = QTextCursor(p.Box()->document());
        p.Box()->setExtraSelections(p.Box()->extraSelections() << other);
        p.Box()->SetSelStart(20);
        QCOMPARE(p.Box()->extraSelections().size(), 2);
        p.Main()->mnuSourceBeside->setChecked(false);
        QCOMPARE(p.Box()->extraSelections().size(), 1);
        QCOMPARE(p.Box()->extraSelections()[0].cursor.position(), 0);
        QVERIFY(!p.Main()->SourcePane1->isVisible());
    }

    // An opened file is its own source, also after its translation is saved over it.
    void openedFileIsItsSource() {
        ProgramFixture p({.vocabulary = "", .shown = true});
        p.folder.Write("story.txt", kText);
        p.folder.Write("story.txt.cfg", kFixed);
        p.Open(p.folder.Path("story.txt"));
        ShowPane(p);
        QCOMPARE(p.Main()->lblSource->text(), QString("Source: story.txt."));
        DialogScript script;
        p.Main()->btnTranslate->click();
        QTest::mouseClick(p.Main()->btnSaveText, Qt::LeftButton);
        QCOMPARE(p.folder.Read("story.txt"), "|Hello|, |world|.\r\n|The| |cat|."s);
        p.Main()->SourcePane1->Realign();
        QCOMPARE(SourceBeside(p, 0), "Ol\xE1, mundo."s);
        QVERIFY(!p.folder.Exists("story.txt.source"));
    }

    // The exports write the source with its translation: the text's replacement, else a
    // fixed, default or first vocabulary translation; the file type follows the name.
    void exports_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<std::string>("file");
        QTest::addColumn<std::vector<std::string>>("holds");
        QTest::newRow("interlinear, web page")
            << "mnuExportInterlinear"
            << "i.html"s
            << std::vector<std::string>{"<title>Interlinear text of defaulttext.txt</title>",
                                        "<ruby>Ol\xC3\xA1,<rt>Hello</ruby>",
                                        "<ruby>gato<rt>feline</ruby>", "<ruby>azul,<rt>blue</ruby>",
                                        "<ruby>casa.<rt>home</ruby>"};
        QTest::newRow("interlinear, PDF") << "mnuExportInterlinear"
                                          << "i.pdf"s << std::vector<std::string>{"%PDF-", "%%EOF"};
        QTest::newRow("two columns, tab-separated")
            << "mnuExportTwoColumn"
            << "t.tsv"s
            << std::vector<std::string>{"Ol\xC3\xA1, mundo.\tHello, world.\n"
                                        "O gato azul, casa.\tThe gato azul, casa.\n"};
        QTest::newRow("two columns, web page")
            << "mnuExportTwoColumn"
            << "t.html"s
            << std::vector<std::string>{"<td>Ol\xC3\xA1, mundo.</td>",
                                        "<td>The gato azul, casa.</td>"};
    }
    void exports() {
        QFETCH(QString, command);
        QFETCH(std::string, file);
        QFETCH(std::vector<std::string>, holds);
        ProgramFixture p({.text = "Ol\xE1, mundo.\r\nO gato azul, casa.",
                          .vocabulary = "[casa]=home\r\n[casa]=house\r\n[gato]=cat\r\n",
                          .textSettings = "[alwaystranslate]\r\nol\xE1=hello\r\nmundo=world\r\n"
                                          "o=the\r\n[defaults]\r\nazul=blue\r\n",
                          .shown = true});
        {
            DialogScript script; // gato, azul and casa declined
            p.Main()->btnTranslate->click();
        }
        QCOMPARE(p.Box()->Text(), "|Hello|, |world|.\r\n|The| gato azul, casa."s);
        // Fixed after the pass: the text holds the word, the gloss is the fixed one.
        FileConfig->WriteString(kAlwaysTranslateSection, "gato", "feline");
        // What an export killed in the middle left beside the file goes with the next one.
        const std::string stale = file + std::string(kTempMark) + "Ab12Cd";
        p.folder.Write(stale, "half an export");
        {
            SaveTo dialog(p.folder.Path(file));
            p.Main()->findChild<QAction*>(command)->trigger();
            QCOMPARE(dialog.filters.size(), 2);
        }
        QVERIFY(!p.folder.Exists(stale));
        const std::string written = p.folder.Read(file);
        for (const std::string& part : holds)
            QVERIFY2(written.find(part) != std::string::npos, part.c_str());
        QVERIFY(p.Main()->StatusBar1->currentMessage().startsWith("Exported"));
    }

    // The export menu items sit with the other exports, above Exit, with access keys
    // of their own.
    void menuItems() {
        ProgramFixture p;
        const QList<QAction*> items = p.Main()->mnuFile->actions();
        const auto at = [&items](QAction* a) { return items.indexOf(a); };
        QCOMPARE(at(p.Main()->mnuExportInterlinear), at(p.Main()->mnuExportGlossary) + 1);
        QCOMPARE(at(p.Main()->mnuExportTwoColumn), at(p.Main()->mnuExportGlossary) + 2);
        QVERIFY(at(p.Main()->mnuExportTwoColumn) < at(p.Main()->mnuExit));
        QCOMPARE(p.Main()->mnuView->actions(), QList<QAction*>{p.Main()->mnuSourceBeside});
        QCOMPARE(p.Main()->mnuSourceBeside->text(), QString("&Source beside the text"));
    }
};

QTEST_MAIN(SourceCommandsTest)
#include "source_commands_test.moc"

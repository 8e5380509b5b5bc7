// The File menu's commands for the vocabulary as a whole: export, import and the
// glossary of the text, driven through the menu with answered dialogs.
#include "support/program_fixture.h"

#include "data/vocab.h"
#include "vocabulary/exchange_dialogs.h"
#include "vocabulary/vocabulary_window.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

namespace {

// The p\xE3o translation holds a comma and quotes, so a CSV export must quote it and double its
// quotes.
const std::string kVocabulary =
    "[casa]=home\r\n[casa]=house\r\n[gato]=cat\r\n[p\xE3o]=bread, \"fresh\"\r\n";

// Answers the export options and the import preview, and records what they were shown.
class ExchangeAnswers {
public:
    // The hooks stand in for the export options dialog and the import preview. They capture this,
    // so the object must outlive every command it answers.
    ExchangeAnswers() {
        SetExportOptionsHookForTesting([this] { return exportOptions; });
        SetImportPreviewHookForTesting([this](const ImportPlan& plan) {
            // Each preview gets its plan recorded; the returned flag decides whether the import
            // goes ahead.
            plans.push_back(plan);
            return importAnswer;
        });
    }
    // Clears both hooks so that later tests meet the real dialogs again.
    ~ExchangeAnswers() {
        SetExportOptionsHookForTesting(nullptr);
        SetImportPreviewHookForTesting(nullptr);
    }
    std::optional<ExportOptions> exportOptions;
    bool importAnswer = true;
    std::vector<ImportPlan> plans;
};

// Answers file dialogs with one path and notes how each was set up.
class SaveOrOpen {
public:
    explicit SaveOrOpen(std::optional<std::string> path) {
        // Records each dialog's accept mode and default suffix, then answers with the one path
        // given. The path is copied into the hook.
        SetFileDialogHookForTesting([this, path](QFileDialog* d) {
            modes.push_back(d->acceptMode());
            suffixes.push_back(d->defaultSuffix());
            return path;
        });
    }
    ~SaveOrOpen() { SetFileDialogHookForTesting(nullptr); }
    std::vector<QFileDialog::AcceptMode> modes;
    QStringList suffixes;
};

} // namespace

class VocabularyCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Export, then import of the same file: nothing new; a cancelled import changes
    // nothing; an accepted one adds, saves and shows the new entries at once.
    void exportThenImport_data() {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("TSV") << ExportFormat::TsvUtf8 << "tsv";
        QTest::newRow("CSV UTF-8") << ExportFormat::CsvUtf8 << "csv";
        QTest::newRow("CSV Windows-1252") << ExportFormat::CsvWindows1252 << "csv";
    }
    void exportThenImport() {
        QFETCH(ExportFormat, format);
        QFETCH(QString, suffix);
        ExchangeAnswers answers;
        // A single "casa" text makes a program shown with the four-entry vocabulary.
        ProgramFixture p({.text = "casa", .vocabulary = kVocabulary, .shown = true});
        const std::string exported = p.folder.Path("out." + suffix.toStdString());
        // The second member is false here; exportOnlyTheTextsWords sets it to true to write only
        // the text's words.
        answers.exportOptions = ExportOptions{format, false};
        {
            SaveOrOpen dialog(exported);
            p.Main()->mnuExportVocabulary->trigger();
            QCOMPARE(dialog.modes, std::vector{QFileDialog::AcceptSave});
            QCOMPARE(dialog.suffixes, QStringList{suffix});
        }
        // The export reports its count, four entries, in the status bar.
        QVERIFY(
            p.Main()->StatusBar1->currentMessage().contains(QStringLiteral("Exported 4 entries")));

        {
            SaveOrOpen dialog(exported);
            p.Main()->mnuImportVocabulary->trigger();
            QCOMPARE(dialog.modes, std::vector{QFileDialog::AcceptOpen});
        }
        // Importing what was just exported gives one preview whose plan finds all 4 entries
        // already held and none new.
        QCOMPARE(answers.plans.size(), std::size_t(1));
        QCOMPARE(answers.plans[0].newEntries.size(), std::size_t(0));
        QCOMPARE(answers.plans[0].present, std::size_t(4));

        // The vocabulary window is opened first so that the later check can see it update after
        // the import.
        p.Main()->mnuVocabulary->trigger();
        VocabularyWindow* window = p.Main()->frmVocabulary;
        // Gato/kitty is new and lower-cased; casa/HOME is held already ignoring case; ",nothing"
        // has an empty word and is rejected.
        p.folder.Write("more.csv", "word,translation\r\nGato,kitty\r\ncasa,HOME\r\n,nothing\r\n");
        SaveOrOpen dialog(p.folder.Path("more.csv"));
        // A declined preview must leave the saved file byte for byte as it was.
        answers.importAnswer = false;
        p.Main()->mnuImportVocabulary->trigger();
        QCOMPARE(p.VocabFileBytes(), kVocabulary);
        answers.importAnswer = true;
        p.Main()->mnuImportVocabulary->trigger();
        QCOMPARE(answers.plans.back().rejected.size(), std::size_t(1));
        // The accepted import saves at once, placing [gato]=kitty after [gato]=cat.
        QCOMPARE(p.VocabFileBytes(), "[casa]=home\r\n[casa]=house\r\n[gato]=cat\r\n[gato]=kitty\r\n"
                                     "[p\xE3o]=bread, \"fresh\"\r\n");
        // QTRY allows the window's model to reach its 5 rows after the event loop runs.
        QTRY_COMPARE(window->Model()->rowCount(), 5);
    }

    // The preview opens at once and fills once the file is read off the GUI thread;
    // a row with no translation and one with a field too long to take are rejected
    // with their reasons; Import adds the rest.
    void previewFillsThenImports() {
        ProgramFixture p({.vocabulary = kVocabulary, .shown = true});
        p.folder.Write("more.tsv", "sol\tsun\nlua\t\nmar\t" + std::string(100000, 's') + "\n");
        SaveOrOpen dialog(p.folder.Path("more.tsv"));
        QStringList rejected;
        ModalAnswer preview([&rejected](QWidget* modal) {
            auto* import = modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            // Import is enabled only once reading is done, so this waits for the preview to fill.
            // The table then lists all 3 rows, rejected ones included.
            QTRY_VERIFY(import->isEnabled());
            QCOMPARE(modal->findChild<QTableWidget*>(QStringLiteral("tblPreview"))->rowCount(), 3);
            rejected = modal->findChild<QPlainTextEdit*>(QStringLiteral("memRejected"))
                           ->toPlainText()
                           .split(QLatin1Char('\n'));
            import->click();
        });
        p.Main()->mnuImportVocabulary->trigger();
        // Checks that the modal preview really appeared and was answered, not skipped.
        QVERIFY(preview.Answered());
        QCOMPARE(rejected, (QStringList{QStringLiteral("Line 2: no translation"),
                                        QStringLiteral("Line 3: a field longer than 64 KiB")}));
        QCOMPARE(p.VocabFileBytes(), kVocabulary + "[sol]=sun\r\n");
    }

    void exportOnlyTheTextsWords() {
        ExchangeAnswers answers;
        answers.exportOptions = ExportOptions{ExportFormat::CsvWindows1252, true};
        // "P\xC3O" in capitals still picks the entry [p\xE3o], while casa is absent from the text.
        // So only gato and p\xE3o are exported, in Windows-1252 with the quoted header.
        ProgramFixture p(
            {.text = "O gato comeu o P\xC3O.", .vocabulary = kVocabulary, .shown = true});
        SaveOrOpen dialog(p.folder.Path("words.csv"));
        p.Main()->mnuExportVocabulary->trigger();
        QCOMPARE(
            p.folder.Read("words.csv"),
            std::string(
                "\"word\",\"translation\"\r\ngato,cat\r\np\xE3o,\"bread, \"\"fresh\"\"\"\r\n"));
    }

    // Fixed translations of the text come first; TSV or a web page by the file's type.
    void glossary() {
        // The alwaystranslate setting gives gato the fixed translation tomcat, listed before casa.
        // casa's two translations are joined by "; ", each with the sentence where the word first
        // occurs.
        ProgramFixture p({.text = "O Gato viu a casa. A casa \xE9 azul!",
                          .vocabulary = kVocabulary,
                          .textSettings = "[alwaystranslate]\r\ngato=tomcat\r\n"});
        {
            SaveOrOpen dialog(p.folder.Path("g.tsv"));
            p.Main()->mnuExportGlossary->trigger();
            QCOMPARE(dialog.suffixes, QStringList{QStringLiteral("tsv")});
        }
        QCOMPARE(p.folder.Read("g.tsv"), std::string("gato\ttomcat\tO Gato viu a casa.\n"
                                                     "casa\thome; house\tO Gato viu a casa.\n"));
        {
            SaveOrOpen dialog(p.folder.Path("g.html"));
            p.Main()->mnuExportGlossary->trigger();
        }
        const std::string html = p.folder.Read("g.html");
        // The web page's title names the text's file, and the word is set in bold inside its
        // sentence.
        QVERIFY(html.find("<title>Glossary of defaulttext.txt</title>") != std::string::npos);
        QVERIFY(html.find("<td>casa</td><td>home; house</td><td>O Gato viu a <b>casa</b>.</td>") !=
                std::string::npos);
    }

    // The export and glossary dialogs start in the folder of the opened text, where a
    // file made from it belongs.
    void fileDialogsStartBesideTheText() {
        ExchangeAnswers answers;
        answers.exportOptions = ExportOptions{ExportFormat::TsvUtf8, false};
        ProgramFixture p({.vocabulary = kVocabulary, .shown = true});
        // The text is opened from a subfolder so that its folder differs from the fixture's own
        // folder.
        QVERIFY(QDir().mkpath(QString::fromStdString(p.folder.Path("texts"))));
        p.folder.Write("texts/story.txt", "O gato");
        p.Open(p.folder.Path("texts/story.txt"));
        QStringList folders;
        // Records where each dialog starts and answers with no path, cancelling so no file is
        // written.
        SetFileDialogHookForTesting([&](QFileDialog* d) -> std::optional<std::string> {
            folders << d->directory().absolutePath();
            return std::nullopt;
        });
        p.Main()->mnuExportVocabulary->trigger();
        p.Main()->mnuExportGlossary->trigger();
        SetFileDialogHookForTesting(nullptr);
        const QString texts = QString::fromStdString(p.folder.Path("texts"));
        // Both the export and the glossary dialog started in the texts folder.
        QCOMPARE(folders, (QStringList{texts, texts}));
    }

    void emptyGlossaryAsksForNoFile() {
        // No word of "nada aqui" is in the vocabulary, so the glossary shows one message and never
        // opens a file dialog.
        ProgramFixture p({.text = "nada aqui", .vocabulary = kVocabulary, .shown = true});
        SaveOrOpen dialog(p.folder.Path("g.tsv"));
        p.Main()->mnuExportGlossary->trigger();
        QCOMPARE(dialog.modes.size(), std::size_t(0));
        QCOMPARE(p.Messages().size(), 1);
        QVERIFY(!p.folder.Exists("g.tsv"));
    }
};

// QTEST_MAIN creates the application object that the windows and dialogs here need.
QTEST_MAIN(VocabularyCommandsTest)
#include "vocabulary_commands_test.moc"

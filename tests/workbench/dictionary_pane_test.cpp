// The dictionary pane with small dictionaries and a small Hunspell dictionary the test
// writes: it follows a keyboard pick, shows a base form with its grammar and its
// recorded translation, offers a translation at a click and records it at a double
// click or Enter, says when nothing is found, speaks the word with espeak-ng's
// arguments (or says it is not installed), and keeps its setting only when the user
// switched it. Options > "Dictionaries..." writes the choice only when it changed. The
// installed FreeDict and Hunspell dictionaries too, when they are there.
#include "support/program_fixture.h"
#include "support/word_help_files.h"

#include "data/config_names.h"
#include "dictionary/hunspell_choice.h"
#include "workbench/dictionaries_window.h"
#include "workbench/dictionary_pane.h"
#include "workbench/speech.h"
#include "workbench/word_help_source.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

QStringList PaneRows(const ProgramFixture& p) {
    QStringList rows;
    const ListBox* list = p.Main()->dockDictionary->lbxEntries;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

int RowOf(const ProgramFixture& p, const QString& text) {
    return static_cast<int>(PaneRows(p).indexOf(text));
}

} // namespace

class DictionaryPaneTest : public QObject {
    Q_OBJECT

    const word_help_files::Installed installed_;
    std::string Installed() const { return installed_.Path(); }

    // The program with the small dictionaries installed, loaded and shown.
    void Loaded(const ProgramFixture& p) const {
        QTRY_VERIFY(!p.Main()->HelpSource->Loading());
        QVERIFY(p.Main()->dockDictionary && p.Main()->dockDictionary->isVisible());
    }

private slots:
    // The context-menu key picks the word at the caret: the pane follows.
    void followsAKeyboardPick() {
        ProgramFixture p({.text = "A casa do gato",
                          .shown = true,
                          .installedDictionaries = Installed(),
                          .installedHunspell = Installed()});
        Loaded(p);
        p.Box()->SetSelStart(3);
        QTest::keyClick(p.Box(), Qt::Key_F10, Qt::ShiftModifier);
        p.Main()->PopupMenu1->hide();
        QCOMPARE(p.Word(), std::string("casa"));
        QCOMPARE(PaneRows(p),
                 (QStringList{QString::fromUtf8("casa  /kˈazɐ/"), "  1. house", "  2. home",
                              "Read in reverse:", "  dwelling", "  home  /houm/"}));
    }

    void showsTheBaseFormWithItsGrammarAndTranslation() {
        ProgramFixture p({.text = "N\xF3s fal\xE1vamos",
                          .vocabulary = "[falar]=to speak\r\n",
                          .shown = true,
                          .installedDictionaries = Installed(),
                          .installedHunspell = Installed()});
        Loaded(p);
        p.ClickAt(6);
        QCOMPARE(
            PaneRows(p),
            (QStringList{"Base form falar (verb, 1st person plural, imperfect): to speak",
                         "  to speak", QString::fromUtf8("falar  /fɐlˈaɹ/"), "  speak", "  talk"}));
        QVERIFY(p.Main()->StatusHint->text().isEmpty()); // the pane tells it
    }

    // A click offers a translation in "New translation"; a double click or Enter
    // records it as "Add translation" does.
    void aClickOffersADoubleClickOrEnterRecords() {
        ProgramFixture p({.text = "casa",
                          .shown = true,
                          .installedDictionaries = Installed(),
                          .installedHunspell = Installed()});
        Loaded(p);
        p.ClickAt(1);
        ListBox* list = p.Main()->dockDictionary->lbxEntries;
        ClickRow(list, RowOf(p, "  2. home"));
        QCOMPARE(p.Main()->Edit1->text(), QStringLiteral("home"));
        QCOMPARE(p.Rows(), std::vector<std::string>{});

        const int house = RowOf(p, "  1. house");
        ClickRow(list, house); // as a user does it: the second press is the double click
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->item(house)).center());
        QCOMPARE(p.Rows(), std::vector<std::string>{"house"});
        list->setCurrentRow(RowOf(p, "  dwelling"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(p.Rows(), (std::vector<std::string>{"house", "dwelling"}));
        QCOMPARE(p.VocabFileBytes(), std::string("[casa]=dwelling\r\n[casa]=house\r\n"));

        // The arrow keys pass the headings by.
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(p.Main()->Edit1->text(), QStringLiteral("house"));
        list->setCurrentRow(RowOf(p, "  2. home"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), RowOf(p, "  dwelling"));
        QCOMPARE(p.Main()->Edit1->text(), QStringLiteral("dwelling"));
    }

    void saysWhenNothingIsFound() {
        ProgramFixture p({.text = "xpto",
                          .shown = true,
                          .installedDictionaries = Installed(),
                          .installedHunspell = Installed()});
        Loaded(p);
        p.ClickAt(1);
        QCOMPARE(PaneRows(p), QStringList{"No entry for xpto in the chosen dictionaries"});
    }

    // espeak-ng gets the voice of the dictionary's language and the word as arguments,
    // no shell; without it the user is told.
    void speaksThePickedWord() {
        QTemporaryDir dir;
        const QString heard = dir.filePath("heard");
        const QString speaker = dir.filePath("espeak-ng");
        WriteFileAtomic(speaker.toStdString(), "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" +
                                                   heard.toStdString() + ".tmp'\nmv '" +
                                                   heard.toStdString() + ".tmp' '" +
                                                   heard.toStdString() + "'\n");
        QFile::setPermissions(speaker, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetSpeechProgramForTesting(speaker);
        ProgramFixture p({.text = "N\xE3o; casa",
                          .shown = true,
                          .installedDictionaries = Installed(),
                          .installedHunspell = Installed()});
        Loaded(p);
        p.ClickAt(1);
        p.Click(p.Main()->dockDictionary->btnSpeak);
        QTRY_VERIFY(QFile::exists(heard));
        QCOMPARE(ReadWholeFile(heard.toStdString()), std::string("-v\npt\n--\nn\xC3\xA3o\n"));

        SetSpeechProgramForTesting(dir.filePath("missing"));
        QTest::keyClick(p.Main(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        SetSpeechProgramForTesting({});
        QCOMPARE(p.Messages().size(), 1);
        QVERIFY(p.Messages().first().contains(QStringLiteral("espeak-ng, which is not installed")));
    }

    // Shown by default while dictionaries are chosen; written only once switched.
    void paneSettingIsKeptOnlyWhenSwitched() {
        {
            ProgramFixture p({.text = "casa",
                              .installedDictionaries = Installed(),
                              .installedHunspell = Installed()});
            QVERIFY(p.Main()->mnuDictionaryPane->isChecked());
            QVERIFY(p.Close());
            QCOMPARE(p.folder.Read("appconfig.ini"), kFirstAppSettings);
        }
        ProgramFixture p({.text = "casa",
                          .shown = true,
                          .installedDictionaries = Installed(),
                          .installedHunspell = Installed()});
        p.Main()->mnuDictionaryPane->trigger();
        QVERIFY(!p.Main()->dockDictionary->isVisible());
        QVERIFY(p.Close());
        QCOMPARE(p.folder.Read("appconfig.ini"),
                 kFirstAppSettings + "\r\n[dictionarypane]\r\nshown=off\r\n");
        p.Start();
        QVERIFY(!p.Main()->mnuDictionaryPane->isChecked());
        QVERIFY(!p.Main()->dockDictionary);
    }

    // Options > "Dictionaries...": OK without a change writes nothing; leaving out the
    // reversed dictionary and pt_PT writes both sections and reloads.
    void optionsWindowWritesTheChoice() {
        ProgramFixture p({.text = "casa",
                          .shown = true,
                          .installedDictionaries = Installed(),
                          .installedHunspell = Installed()});
        Loaded(p);
        const std::string before = p.folder.Read("appconfig.ini");
        {
            ModalAnswer ok([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
            p.Main()->mnuDictionaries->trigger();
            QVERIFY(ok.Answered());
        }
        QCOMPARE(p.folder.Read("appconfig.ini"), before);

        ModalAnswer change([](QWidget* w) {
            auto* window = static_cast<DictionariesWindow*>(w);
            QCOMPARE(window->lstDictionaries->topLevelItemCount(), 2);
            window->lstDictionaries->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
            window->lstHunspell->item(0)->setCheckState(Qt::Unchecked);
            window->accept();
        });
        p.Main()->mnuDictionaries->trigger();
        QVERIFY(change.Answered());
        const IniFile settings(p.folder.Path("appconfig.ini"));
        QCOMPARE(settings.ReadString(kDictionariesSection, "dictionary1", ""),
                 "normal " + Installed() + "/freedict-por-eng.index");
        QCOMPARE(settings.ReadString(kDictionariesSection, "dictionary2", ""), std::string());
        QCOMPARE(settings.ReadString(kMorphologySection, kHunspellDictionariesKey, ""),
                 std::string("none"));
        QTRY_VERIFY(!p.Main()->HelpSource->Loading());
        p.ClickAt(1);
        QVERIFY(!PaneRows(p).contains("Read in reverse:"));
        QVERIFY(!p.Main()->HelpSource->Help().morphology);
    }

    // The installed FreeDict and Hunspell dictionaries, as a new user has them.
    void installedDictionaries() {
        const std::string dictd(kInstalledDictionariesFolder);
        if (!QFile::exists(QString::fromStdString(dictd + "/freedict-por-eng.index")) ||
            InstalledHunspellDictionaries(kHunspellFolder).empty())
            QSKIP("dict-freedict-por-eng or hunspell-pt-pt is not installed");
        ProgramFixture p({.text = "A casa que ele viu",
                          .vocabulary = "[vir]=to come\r\n[ver]=to see\r\n",
                          .shown = true,
                          .installedDictionaries = dictd,
                          .installedHunspell = std::string(kHunspellFolder)});
        Loaded(p);
        p.ClickAt(3);
        QCOMPARE(PaneRows(p).mid(0, 3),
                 (QStringList{QString::fromUtf8("casa  /kˈazɐ/"), "  1. house", "  2. home"}));
        p.ClickAt(16);
        QCOMPARE(p.Word(), std::string("viu"));
        const QString rows = PaneRows(p).join(u'\n');
        QVERIFY2(rows.contains(QStringLiteral("Base form ver (")), qPrintable(rows));
        QVERIFY2(!rows.contains(QStringLiteral("vir")), qPrintable(rows));
    }
};

QTEST_MAIN(DictionaryPaneTest)
#include "dictionary_pane_test.moc"

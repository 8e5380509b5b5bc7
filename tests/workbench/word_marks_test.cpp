// The word states in the text box: which look each word gets, how the marks follow
// the vocabulary, the fixed translations and edits, that only the text on screen is
// analysed, that switching them off leaves the text box as it was, and the setting.
#include "support/app_fixture.h"
#include "translation/dialog_script.h"

#include "app/list_box.h"
#include "app/memo_box.h"
#include "app/win1252.h"
#include "workbench/word_highlighter.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <optional>

namespace {

QString StateName(const QTextCharFormat& format) {
    const std::pair<WordState, const char*> names[] = {{WordState::New, "new"},
                                                       {WordState::Known, "known"},
                                                       {WordState::Fixed, "fixed"},
                                                       {WordState::Translated, "translated"}};
    for (const auto& [state, name] : names)
        if (format == WordHighlighter::Look(state)) return QString::fromLatin1(name);
    return QStringLiteral("?");
}

// The program started on a text, a vocabulary, the text's settings and appconfig.ini.
struct Program {
    TempAppFolder folder;
    std::optional<RunningProgram> windows;
    explicit Program(const std::string& text, const std::string& vocabulary = "",
                     const std::string& textConfig = "", const std::string& appConfig = "") {
        folder.Write("defaulttext.txt", text);
        if (!vocabulary.empty()) folder.Write("default.tdv", vocabulary);
        if (!textConfig.empty()) folder.Write("defaulttext.txt.cfg", textConfig);
        if (!appConfig.empty()) folder.Write("appconfig.ini", appConfig);
        Start();
    }
    void Start() {
        windows.emplace();
        frmMain->show();
        if (!QTest::qWaitForWindowExposed(frmMain)) qWarning("main window not exposed");
    }
    void Restart() {
        QVERIFY(windows->Close());
        windows.reset();
        Start();
    }
    TMemoBox* Box() const { return frmMain->memMainTextBox; }

    // Every mark in the text, "word=state", after a paint of the text box (the marks
    // are made just before it); a block's text is only touched when it carries marks.
    QStringList Marks() const {
        QCoreApplication::processEvents(); // vocabulary changes arrive on the next turn
        Box()->viewport()->repaint();
        QStringList marks;
        for (QTextBlock b = Box()->document()->begin(); b.isValid(); b = b.next())
            for (const QTextLayout::FormatRange& r : MarksOf(b))
                marks << b.text().mid(r.start, r.length) + u'=' + StateName(r.format);
        return marks;
    }
    static QList<QTextLayout::FormatRange> MarksOf(const QTextBlock& b) {
        return b.userState() == -1 ? QList<QTextLayout::FormatRange>() : b.layout()->formats();
    }
    int MarkedBlocks() const {
        int n = 0;
        for (QTextBlock b = Box()->document()->begin(); b.isValid(); b = b.next())
            n += MarksOf(b).isEmpty() ? 0 : 1;
        return n;
    }
    void TypeAtEnd(const QString& keys) const {
        Box()->SetSelStart(Box()->TextLength());
        QTest::keyClicks(Box(), keys);
    }
};

std::string Lines(const std::string& line, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "\r\n" : "") + line;
    return out;
}

} // namespace

class WordMarksTest : public QObject {
    Q_OBJECT
private slots:
    void wordStates_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("vocabulary");
        QTest::addColumn<std::string>("textConfig");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("known by the lower-cased form, otherwise new")
            << std::string("Casa casa CASA lar") << std::string("[casa]=house\r\n") << std::string()
            << QStringList{"Casa=known", "casa=known", "CASA=known", "lar=new"};
        // Fixed keys match ignoring the case of A-Z only, as the pass looks them up.
        QTest::newRow("fixed beats known")
            << std::string("casa Casa \xC9lan \xE9lan") << std::string("[casa]=house\r\n[\xE9lan]=drive\r\n")
            << std::string("[alwaystranslate]\r\ncasa=home\r\n\xE9lan=impulso\r\n")
            << QStringList{"casa=fixed", "Casa=fixed", "\u00C9lan=known", "\u00E9lan=fixed"};
        QTest::newRow("a blank fixed translation is none")
            << std::string("casa") << std::string("[casa]=house\r\n")
            << std::string("[alwaystranslate]\r\ncasa=\"  \"\r\n") << QStringList{"casa=known"};
        QTest::newRow("a translation mark anywhere in the word")
            << std::string("|house| |the house| house") << std::string("[house]=casa\r\n")
            << std::string("[alwaystranslate]\r\nhouse|=x\r\n")
            << QStringList{"|house|=translated", "|the=translated", "house|=translated",
                           "house=known"};
        QTest::newRow("words cut as the pass cuts them, over several lines")
            << std::string("a/b+c \"d\" (e)\r\n[f] what? well-known test_one don't")
            << std::string("[what?]=o que\r\n[f]=g\r\n") << std::string()
            << QStringList{"a=new", "b=new", "c=new", "d=new", "e=new", "f=known", "what?=known",
                           "well-known=new", "test_one=new", "don't=new"};
        QTest::newRow("a tab belongs to the word")
            << std::string("x\tcasa casa") << std::string("[casa]=house\r\n") << std::string()
            << QStringList{"x\tcasa=new", "casa=known"};
    }
    void wordStates() {
        QFETCH(std::string, text);
        QFETCH(std::string, vocabulary);
        QFETCH(std::string, textConfig);
        QFETCH(QStringList, marks);
        Program p(text, vocabulary, textConfig);
        QCOMPARE(p.Marks(), marks);
    }

    // Add and Remove in the panel, a fixed translation made in a pass, and edits.
    void marksFollowTheVocabularyTheSettingsAndEdits() {
        Program p("casa lar", "[casa]=house\r\n");
        QCOMPARE(p.Marks(), (QStringList{"casa=known", "lar=new"}));

        QTest::mouseClick(p.Box()->viewport(), Qt::LeftButton, {},
                          p.Box()->cursorRect(p.Box()->document()->find(QStringLiteral("lar"))).center());
        QCOMPARE(frmMain->lblWord->text(), QStringLiteral("lar"));
        frmMain->Edit1->setText(QStringLiteral("home"));
        QTest::mouseClick(frmMain->btnAddTranslation, Qt::LeftButton);
        QCOMPARE(p.Marks(), (QStringList{"casa=known", "lar=known"}));

        frmMain->lbxTranslations->setCurrentRow(0);
        QTest::mouseClick(frmMain->btnRemove, Qt::LeftButton);
        QCOMPARE(p.Marks(), (QStringList{"casa=known", "lar=new"}));

        p.TypeAtEnd(QStringLiteral(" novo"));
        QCOMPARE(p.Marks(), (QStringList{"casa=known", "lar=new", "novo=new"}));
        p.Box()->SetSelStart(4);
        QTest::keyClicks(p.Box(), QStringLiteral("s"));
        QCOMPARE(p.Marks(), (QStringList{"casas=new", "lar=new", "novo=new"}));

        // "Always use this translation" for casas in a pass: the pass puts it in, and
        // casas typed afterwards shows as fixed.
        DialogScript script;
        script.Then([](TfrmAuto& d) {
            TypeNew(d, QStringLiteral("houses"));
            Press(d.Button1);
            ClickRow(d, 0);
            Press(d.Button5);
        });
        frmMain->btnTranslate->click();
        QCOMPARE(script.words.first(), QStringLiteral("casas"));
        p.TypeAtEnd(QStringLiteral(" casas"));
        QCOMPARE(fromQt(p.Box()->toPlainText()), std::string("|houses| lar novo casas"));
        QCOMPARE(p.Marks(), (QStringList{"|houses|=translated", "lar=new", "novo=new", "casas=fixed"}));
    }

    // Off, the text box carries no marks and its text, undo history and modified flag
    // are untouched by the switch; a start with "off" in appconfig.ini marks nothing.
    void switchedOffTheTextBoxIsAsWithout() {
        Program p("casa lar\r\ncasa", "[casa]=house\r\n");
        p.TypeAtEnd(QStringLiteral("s"));
        QCOMPARE(p.Marks().size(), 3);
        QTextDocument* doc = p.Box()->document();
        const int undoSteps = doc->availableUndoSteps();
        const bool modified = doc->isModified();

        frmMain->mnuHighlightWords->trigger();
        QVERIFY(!frmMain->mnuHighlightWords->isChecked());
        QCOMPARE(p.Marks(), QStringList());
        QCOMPARE(doc->availableUndoSteps(), undoSteps);
        QCOMPARE(doc->isModified(), modified);
        QCOMPARE(p.Box()->Text(), std::string("casa lar\r\ncasas"));
        p.TypeAtEnd(QStringLiteral(" x"));
        QCOMPARE(p.Marks(), QStringList());

        frmMain->mnuHighlightWords->trigger();
        QCOMPARE(p.Marks(), (QStringList{"casa=known", "lar=new", "casas=new", "x=new"}));

        Program off("casa", "", "", "[highlighting]\r\nwords=off\r\n");
        QVERIFY(!frmMain->mnuHighlightWords->isChecked());
        QCOMPARE(off.Marks(), QStringList());
    }

    // Only the lines on screen and a few around them carry marks, however long the
    // text; a long line is marked around the part on screen only.
    void onlyTheTextOnScreenIsAnalysed() {
        Program p(Lines("casa lar", 5000), "[casa]=house\r\n");
        p.Marks();
        const int onScreen = p.MarkedBlocks();
        QVERIFY2(onScreen > 0 && onScreen < 100, QByteArray::number(onScreen));
        p.Box()->verticalScrollBar()->setValue(p.Box()->verticalScrollBar()->maximum());
        p.Marks();
        QVERIFY(!Program::MarksOf(p.Box()->document()->lastBlock()).isEmpty());
        QVERIFY2(p.MarkedBlocks() < 2 * onScreen + 20, QByteArray::number(p.MarkedBlocks()));

        std::string longLine;
        for (int i = 0; i < 40000; ++i) longLine += "casa lar ";
        p.Box()->ResetText(longLine);
        p.Marks();
        const QList<QTextLayout::FormatRange> marks = Program::MarksOf(p.Box()->document()->firstBlock());
        QVERIFY(!marks.isEmpty());
        QVERIFY2(marks.last().start + marks.last().length < 100000,
                 QByteArray::number(marks.last().start));

        // The end of one long line and the start of the next on screen together: both
        // carry marks, and once they do, painting again marks nothing.
        p.Box()->ResetText(longLine + "\r\n" + longLine);
        p.Box()->SetSelStart(static_cast<int>(longLine.size()) + 2);
        p.Marks();
        QVERIFY(!Program::MarksOf(p.Box()->document()->firstBlock()).isEmpty());
        QVERIFY(!Program::MarksOf(p.Box()->document()->lastBlock()).isEmpty());
        const long long marked = frmMain->WordMarks->BlocksMarked();
        p.Marks();
        QCOMPARE(frmMain->WordMarks->BlocksMarked(), marked);
    }

    // The switch is written to appconfig.ini at close only when it differs from what
    // the file said (on when it says nothing), so a plain start and close leaves the
    // file as without the switch.
    void settingIsStoredOnlyWhenChanged_data() {
        QTest::addColumn<std::string>("before");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<std::string>("after");
        const std::string plain =
            "[settings]\r\nlanguage=eng\r\n\r\n[eng]\r\nSTR_NEW_TRANSLATION=New Translation\r\n";
        QTest::newRow("left on") << std::string() << 0 << plain;
        QTest::newRow("switched off and on again") << std::string() << 2 << plain;
        QTest::newRow("switched off")
            << std::string() << 1 << plain + "\r\n[highlighting]\r\nwords=off\r\n";
        QTest::newRow("stored off, switched on")
            << std::string("[highlighting]\r\nwords=off\r\n") << 1
            << "[highlighting]\r\nwords=on\r\n\r\n" + plain;
    }
    void settingIsStoredOnlyWhenChanged() {
        QFETCH(std::string, before);
        QFETCH(int, toggles);
        QFETCH(std::string, after);
        Program p("casa", "", "", before);
        const bool startedOn = frmMain->mnuHighlightWords->isChecked();
        QCOMPARE(startedOn, before.empty());
        for (int i = 0; i < toggles; ++i) frmMain->mnuHighlightWords->trigger();
        p.Restart();
        QCOMPARE(p.folder.Read("appconfig.ini"), after);
        QCOMPARE(frmMain->mnuHighlightWords->isChecked(), startedOn != (toggles % 2 == 1));
    }
};

QTEST_MAIN(WordMarksTest)
#include "word_marks_test.moc"

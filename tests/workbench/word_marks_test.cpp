// The word states in the text box: which look each word gets, how the marks follow
// the vocabulary, the fixed translations and edits, that only the text on screen is
// analysed, that switching them off leaves the text box as it was, and the setting.
#include "support/dialog_script.h"
#include "support/program_fixture.h"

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
                                                       {WordState::Translated, "translated"},
                                                       {WordState::Ignored, "ignored"}};
    for (const auto& [state, name] : names)
        if (format == WordHighlighter::Look(state)) return QString::fromLatin1(name);
    return QStringLiteral("?");
}

// A block's marks; a block's text is only touched when it carries marks.
QList<QTextLayout::FormatRange> MarksOf(const QTextBlock& b) {
    return b.userState() == -1 ? QList<QTextLayout::FormatRange>() : b.layout()->formats();
}

// Every mark in the text, "word=state", after a paint of the text box (the marks are
// made just before it).
QStringList Marks(const ProgramFixture& p) {
    QCoreApplication::processEvents(); // vocabulary changes arrive on the next turn
    p.Box()->viewport()->repaint();
    QStringList marks;
    for (QTextBlock b = p.Box()->document()->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange& r : MarksOf(b))
            marks << b.text().mid(r.start, r.length) + u'=' + StateName(r.format);
    return marks;
}

int MarkedBlocks(const ProgramFixture& p) {
    int n = 0;
    for (QTextBlock b = p.Box()->document()->begin(); b.isValid(); b = b.next())
        n += MarksOf(b).isEmpty() ? 0 : 1;
    return n;
}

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
            << std::string("casa Casa \xC9lan \xE9lan")
            << std::string("[casa]=house\r\n[\xE9lan]=drive\r\n")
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
            << QStringList{"a=new",   "b=new",       "c=new",          "d=new",        "e=new",
                           "f=known", "what?=known", "well-known=new", "test_one=new", "don't=new"};
        QTest::newRow("a tab ends a word")
            << std::string("x\tcasa casa") << std::string("[casa]=house\r\n") << std::string()
            << QStringList{"x=new", "casa=known", "casa=known"};
        QTest::newRow("a token without a letter is no new word")
            << std::string("50 % -- casa 1 2\xBA") << std::string("[1]=one\r\n") << std::string()
            << QStringList{"casa=new", "1=known", "2\u00BA=new"};
    }
    void wordStates() {
        QFETCH(std::string, text);
        QFETCH(std::string, vocabulary);
        QFETCH(std::string, textConfig);
        QFETCH(QStringList, marks);
        ProgramFixture p(
            {.text = text, .vocabulary = vocabulary, .textSettings = textConfig, .shown = true});
        QCOMPARE(Marks(p), marks);
    }

    // Add and Remove in the panel, a fixed translation made in a pass, and edits.
    void marksFollowTheVocabularyTheSettingsAndEdits() {
        ProgramFixture p({.text = "casa lar", .vocabulary = "[casa]=house\r\n", .shown = true});
        QCOMPARE(Marks(p), (QStringList{"casa=known", "lar=new"}));

        QTest::mouseClick(
            p.Box()->viewport(), Qt::LeftButton, {},
            p.Box()->cursorRect(p.Box()->document()->find(QStringLiteral("lar"))).center());
        QCOMPARE(p.Main()->lblWord->text(), QStringLiteral("lar"));
        p.Main()->Edit1->setText(QStringLiteral("home"));
        QTest::mouseClick(p.Main()->btnAddTranslation, Qt::LeftButton);
        QCOMPARE(Marks(p), (QStringList{"casa=known", "lar=known"}));

        p.Main()->lbxTranslations->setCurrentRow(0);
        QTest::mouseClick(p.Main()->btnRemove, Qt::LeftButton);
        QCOMPARE(Marks(p), (QStringList{"casa=known", "lar=new"}));

        p.TypeAtEnd(QStringLiteral(" novo"));
        QCOMPARE(Marks(p), (QStringList{"casa=known", "lar=new", "novo=new"}));
        p.Box()->SetSelStart(4);
        QTest::keyClicks(p.Box(), QStringLiteral("s"));
        QCOMPARE(Marks(p), (QStringList{"casas=new", "lar=new", "novo=new"}));

        // "Always use this translation" for casas in a pass: the pass puts it in, and
        // casas typed afterwards shows as fixed.
        DialogScript script;
        script.Then([](TfrmAuto& d) {
            TypeNew(d, QStringLiteral("houses"));
            Press(d.Button1);
            ClickRow(d, 0);
            Press(d.Button5);
        });
        p.Main()->btnTranslate->click();
        QCOMPARE(script.words.first(), QStringLiteral("casas"));
        p.TypeAtEnd(QStringLiteral(" casas"));
        QCOMPARE(fromQt(p.Box()->toPlainText()), std::string("|houses| lar novo casas"));
        QCOMPARE(Marks(p),
                 (QStringList{"|houses|=translated", "lar=new", "novo=new", "casas=fixed"}));
    }

    // Off, the text box carries no marks and its text, undo history and modified flag
    // are untouched by the switch; a start with "off" in appconfig.ini marks nothing.
    void switchedOffTheTextBoxIsAsWithout() {
        ProgramFixture p(
            {.text = "casa lar\r\ncasa", .vocabulary = "[casa]=house\r\n", .shown = true});
        p.TypeAtEnd(QStringLiteral("s"));
        QCOMPARE(Marks(p).size(), 3);
        QTextDocument* doc = p.Box()->document();
        const int undoSteps = doc->availableUndoSteps();
        const bool modified = doc->isModified();

        p.Main()->mnuHighlightWords->trigger();
        QVERIFY(!p.Main()->mnuHighlightWords->isChecked());
        QCOMPARE(Marks(p), QStringList());
        QCOMPARE(doc->availableUndoSteps(), undoSteps);
        QCOMPARE(doc->isModified(), modified);
        QCOMPARE(p.Box()->Text(), std::string("casa lar\r\ncasas"));
        p.TypeAtEnd(QStringLiteral(" x"));
        QCOMPARE(Marks(p), QStringList());

        p.Main()->mnuHighlightWords->trigger();
        QCOMPARE(Marks(p), (QStringList{"casa=known", "lar=new", "casas=new", "x=new"}));

        p.Stop();
        ProgramFixture off(
            {.text = "casa", .appSettings = "[highlighting]\r\nwords=off\r\n", .shown = true});
        QVERIFY(!off.Main()->mnuHighlightWords->isChecked());
        QCOMPARE(Marks(off), QStringList());
    }

    // Only the lines on screen and a few around them carry marks, however long the
    // text; a long line is marked around the part on screen only.
    void onlyTheTextOnScreenIsAnalysed() {
        ProgramFixture p(
            {.text = Lines("casa lar", 5000), .vocabulary = "[casa]=house\r\n", .shown = true});
        Marks(p);
        const int onScreen = MarkedBlocks(p);
        QVERIFY2(onScreen > 0 && onScreen < 100, QByteArray::number(onScreen));
        p.Box()->verticalScrollBar()->setValue(p.Box()->verticalScrollBar()->maximum());
        Marks(p);
        QVERIFY(!MarksOf(p.Box()->document()->lastBlock()).isEmpty());
        QVERIFY2(MarkedBlocks(p) < 2 * onScreen + 20, QByteArray::number(MarkedBlocks(p)));

        std::string longLine;
        for (int i = 0; i < 40000; ++i) longLine += "casa lar ";
        p.Box()->ResetText(longLine);
        Marks(p);
        const QList<QTextLayout::FormatRange> marks = MarksOf(p.Box()->document()->firstBlock());
        QVERIFY(!marks.isEmpty());
        QVERIFY2(marks.last().start + marks.last().length < 100000,
                 QByteArray::number(marks.last().start));

        // The end of one long line and the start of the next on screen together: both
        // carry marks, and once they do, painting again marks nothing.
        p.Box()->ResetText(longLine + "\r\n" + longLine);
        p.Box()->SetSelStart(static_cast<int>(longLine.size()) + 2);
        Marks(p);
        QVERIFY(!MarksOf(p.Box()->document()->firstBlock()).isEmpty());
        QVERIFY(!MarksOf(p.Box()->document()->lastBlock()).isEmpty());
        const long long marked = p.Main()->WordMarks->BlocksMarked();
        Marks(p);
        QCOMPARE(p.Main()->WordMarks->BlocksMarked(), marked);
    }

    // The switch is written to appconfig.ini at close only when it differs from what
    // the file said (on when it says nothing), so a plain start and close leaves the
    // file as without the switch.
    void settingIsStoredOnlyWhenChanged_data() {
        QTest::addColumn<std::string>("before");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<std::string>("after");
        const std::string plain = kFirstAppSettings;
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
        ProgramFixture p({.text = "casa", .appSettings = before, .shown = true});
        const bool startedOn = p.Main()->mnuHighlightWords->isChecked();
        QCOMPARE(startedOn, before.empty());
        for (int i = 0; i < toggles; ++i) p.Main()->mnuHighlightWords->trigger();
        QVERIFY(p.Close());
        p.Stop();
        p.Start();
        QCOMPARE(p.folder.Read("appconfig.ini"), after);
        QCOMPARE(p.Main()->mnuHighlightWords->isChecked(), startedOn != (toggles % 2 == 1));
    }
};

QTEST_MAIN(WordMarksTest)
#include "word_marks_test.moc"

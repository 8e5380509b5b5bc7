// Mouse presses in the real text box pick the word at the caret.
#include "support/program_fixture.h"

#include <QLineEdit>

class WordPickingTest : public QObject {
    Q_OBJECT
private slots:
    void pressPicksWord_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("clickAt"); // caret place in the CR LF text
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");

        QTest::newRow("left between t and w of two")
            << QByteArray("One, two, three") << 6 << Qt::LeftButton << QByteArray("two") << 5 << 3;
        QTest::newRow("right press moves the caret first")
            << QByteArray("One, two, three") << 6 << Qt::RightButton << QByteArray("two") << 5 << 3;
        QTest::newRow("shown in lower case") << QByteArray("Casa, \xD3tima") << 8 << Qt::LeftButton
                                             << QByteArray("\xF3tima") << 6 << 5;
        QTest::newRow("positions counted with CR LF")
            << QByteArray("This is a test. test_one\r\nOne, two") << 27 << Qt::LeftButton
            << QByteArray("one") << 26 << 3;
        QTest::newRow("between two spaces picks nothing")
            << QByteArray("a  b") << 2 << Qt::LeftButton << QByteArray("") << 2 << 0;
    }
    void pressPicksWord() {
        QFETCH(QByteArray, text);
        QFETCH(int, clickAt);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QByteArray, word);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        ProgramFixture p({.text = text.toStdString(), .shown = true});
        p.Main()->Edit1->setText(QStringLiteral("typed"));

        p.ClickAt(clickAt, button);

        QCOMPARE(QByteArray::fromStdString(p.Word()), word);
        QCOMPARE(p.Box()->SelStart(), selStart);
        QCOMPARE(p.Box()->SelLength(), selLength);
        QCOMPARE(WordIndex, selStart + 1);
        QVERIFY(p.Main()->Edit1->text().isEmpty());
        QVERIFY(p.Box()->hasFocus());
    }

    // Only entries of exactly the picked word count, in vocabulary order (not file order).
    void listsTranslationsOfPickedWord() {
        ProgramFixture p(
            {.text = "Casa grande",
             .vocabulary =
                 "[casa]=house\r\n[casas]=houses\r\n[Casa]=Haus\r\n[casa]=home\r\n[casa]x=no\r\n",
             .shown = true});
        p.Main()->lbxTranslations->AddRow("left over");
        p.ClickAt(2);
        QCOMPARE(p.Rows(), (std::vector<std::string>{"home", "house"}));
        p.ClickAt(8);
        QCOMPARE(p.Word(), std::string("grande"));
        QVERIFY(p.Rows().empty());
    }

    // The pointer never matters: a middle press leaves the caret where it was, so it
    // picks the word of the last pick again.
    void pressWithoutCaretMovePicksSameWord() {
        ProgramFixture p(
            {.text = "One, two, three", .vocabulary = "[one]=um\r\n[two]=dois\r\n", .shown = true});
        p.ClickAt(6);
        QTest::mousePress(p.Box()->viewport(), Qt::MiddleButton, {}, p.PointAt(1));
        QCOMPARE(p.Word(), std::string("two"));
        QCOMPARE(p.Box()->SelStart(), 5);
        QCOMPARE(p.Box()->SelLength(), 3);
        QCOMPARE(p.Rows(), std::vector<std::string>{"dois"});
    }

    // A right press inside the selection keeps the caret, so the selected word is picked.
    void rightPressInsideSelectionKeepsCaret() {
        ProgramFixture p({.text = "One, two, three", .shown = true});
        p.Box()->SetSelStart(5);
        p.Box()->SetSelLength(10);
        p.ClickAt(12, Qt::RightButton);
        QCOMPARE(p.Word(), std::string("two"));
        p.ClickAt(1, Qt::RightButton);
        QCOMPARE(p.Word(), std::string("one"));
        QCOMPARE(WordIndex, 1);
    }

    // The text box places the caret for a left press itself (Qt's own press is slow on
    // long texts); dragging still selects from the picked word's start.
    void dragAfterPressSelects() {
        ProgramFixture p({.text = "One, two, three", .shown = true});
        QTest::mousePress(p.Box()->viewport(), Qt::LeftButton, {}, p.PointAt(6));
        QTest::mouseMove(p.Box()->viewport(), p.PointAt(13));
        QTest::mouseRelease(p.Box()->viewport(), Qt::LeftButton, {}, p.PointAt(13));
        QCOMPARE(p.Word(), std::string("two"));
        QCOMPARE(p.Box()->SelText(), std::string("two, thr"));
    }

    // Picking reads the caret's line only; a pick deep in a long text still finds
    // the right place.
    void picksInLongText() {
        std::string text;
        for (int i = 0; i < 2000; ++i) text += "line number " + std::to_string(i) + " ends\r\n";
        text += "last, word";
        ProgramFixture p({.text = text, .shown = true});
        const int offset = static_cast<int>(text.size()) - 2;
        p.Box()->SetSelStart(offset);
        p.ClickAt(offset);
        QCOMPARE(p.Word(), std::string("word"));
        QCOMPARE(WordIndex, static_cast<int>(text.size()) - 3);
        QCOMPARE(p.Box()->SelText(), std::string("word"));
    }

    // Of a long line only a window around the caret is read: the word is found the same
    // deep in a line of half a megabyte, with its place counted from the text's start.
    void picksInLongLine_data() {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<int>("into"); // characters into the word where the caret stands
        QTest::newRow("in the middle of the line") << QByteArray("w20000") << 3;
        QTest::newRow("the line's last word") << QByteArray("last") << 4;
        QTest::newRow("the line's first word") << QByteArray("w0") << 1;
    }
    void picksInLongLine() {
        QFETCH(QByteArray, word);
        QFETCH(int, into);
        std::string text = "first line\r\n";
        for (int i = 0; i < 40000; ++i) text += " w" + std::to_string(i) + ",";
        text += " last.";
        ProgramFixture p({.text = text, .shown = true});
        const std::size_t at =
            text.find(" " + word.toStdString() + (word == "last" ? "." : ",")) + 1;
        p.Box()->SetSelStart(static_cast<int>(at) + into);
        p.Main()->Memo1MouseDown(Qt::LeftButton, {}, {});
        QCOMPARE(QByteArray::fromStdString(p.Word()), word);
        QCOMPARE(WordIndex, static_cast<int>(at) + 1);
        QCOMPARE(QByteArray::fromStdString(p.Box()->SelText()), word);
    }
};

QTEST_MAIN(WordPickingTest)
#include "word_picking_test.moc"

// The text box adapter and the Windows-1252 boundary.
#include "widgets/list_box.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {
// Types characters that no key of a test keyboard carries.
void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
} // namespace

class MemoBoxTest : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTripsThroughQt() {
        std::string all;
        for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
        QCOMPARE(fromQt(toQt(all)), all);
        QCOMPARE(toQt("\x80\x81\x9F"), QString::fromUtf16(u"\u20AC\u0081\u0178"));
        QCOMPARE(fromQt(QString::fromUtf16(u"a\u4E2Db")),
                 std::string("a?b")); // not in Windows-1252
    }

    void offsetsCountLineBreaksAsTwo() {
        TextBox box;
        box.SetText("ab\r\ncd\nef");
        QCOMPARE(box.Text(), std::string("ab\r\ncd\r\nef"));
        QCOMPARE(box.TextLength(), 10);
        QCOMPARE(box.LineCount(), 3);
        QCOMPARE(box.Line(1), std::string("cd"));
        box.SetSelStart(4); // before "c"
        QCOMPARE(box.SelStart(), 4);
        box.SetSelLength(5);
        QCOMPARE(box.SelText(), std::string("cd\r\ne"));
        QCOMPARE(box.SelLength(), 5);
        box.SetSelText("X");
        QCOMPARE(box.Text(), std::string("ab\r\nXf"));
        QCOMPARE(box.SelStart(), 5); // the caret follows the inserted text
        box.SetSelStart(3);          // inside a line break: end of that line
        QCOMPARE(box.SelStart(), 2);
        box.SetSelStart(100);
        QCOMPARE(box.SelStart(), box.TextLength());
    }

    void longLinesStayOneLine() {
        TextBox box;
        box.resize(100, 100);
        box.SetText(std::string(2000, 'w') + " end");
        QCOMPARE(box.LineCount(), 1);
    }

    void eachEditIsOneUndoStep() {
        TextBox box;
        box.ResetText("first");
        QVERIFY(!box.document()->isUndoAvailable()); // a loaded text has no history
        box.SetText("second\r\nline");
        box.SetSelStart(0);
        box.SetSelLength(6);
        box.SetSelText("third");
        box.undo();
        QCOMPARE(box.Text(), std::string("second\r\nline"));
        box.undo();
        QCOMPARE(box.Text(), std::string("first"));
    }

    void noBreakSpaceIsKept() {
        TextBox box;
        box.SetText("a\xA0"
                    "b");
        QCOMPARE(box.Text(), std::string("a\xA0"
                                         "b"));
        box.selectAll();
        QCOMPARE(box.SelText(), std::string("a\xA0"
                                            "b"));
    }

    void typedAndPastedTextHoldsOnlyWhatCanBeSaved() {
        TextBox box;
        box.show();
        TypeText(&box, QString::fromUtf16(u"a\u4E2D\u00E9"));
        QApplication::clipboard()->setText(QString::fromUtf16(u"\u0394x"));
        box.paste();
        QCOMPARE(box.Text(), std::string("a?\xE9?x"));

        QLineEdit edit;
        edit.setValidator(new Cp1252Validator(&edit));
        TypeText(&edit, QString::fromUtf16(u"b\u4E2D"));
        QCOMPARE(edit.text(), QString("b?"));
    }

    void shiftEnterEndsTheLine() {
        TextBox box;
        box.show();
        QTest::keyClicks(&box, "a");
        QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(&box, "b");
        QCOMPARE(box.LineCount(), 2);
        QCOMPARE(box.Text(), std::string("a\r\nb"));
        QCOMPARE(box.TextLength(), 4);
    }

    void listBoxClicksComeFromTheUserOnly() {
        ListBox list;
        for (const char* row : {"home", "house", "lar"}) list.AddRow(row);
        int clicks = 0;
        connect(&list, &ListBox::rowClicked, [&] { ++clicks; });
        list.setCurrentRow(2); // from code: no click
        QCOMPARE(clicks, 0);
        list.clearSelection();
        list.setCurrentRow(-1);
        list.show();
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Down); // the first arrow selects the first row
        QCOMPARE(list.currentRow(), 0);
        QCOMPARE(list.selectedItems().size(), 1);
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.currentRow(), 1);
        QCOMPARE(clicks, 2);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(2)).center());
        QCOMPARE(list.currentRow(), 2);
        QCOMPARE(clicks, 3);
        QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier); // deselects: no click
        QCOMPARE(clicks, 3);
        QTest::keyClick(&list, Qt::Key_Space); // selects the current row again
        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(clicks, 4);
    }

    void mouseDownComesAfterTheCaretMoved() {
        TextBox box;
        box.resize(300, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.SetText("one two\r\nthree");
        int caretAtSignal = -1;
        Qt::MouseButton button = Qt::NoButton;
        connect(&box, &TextBox::mouseDown, [&](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
            caretAtSignal = box.SelStart();
            button = b;
        });
        QTextCursor c(box.document());
        c.setPosition(box.OffsetToPosition(11)); // inside "three"
        const QPoint at = box.cursorRect(c).center() + QPoint(1, 0);
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(caretAtSignal, 11);
        // A right press moves the caret too, unless it falls inside the selection.
        box.SetSelStart(0);
        QTest::mousePress(box.viewport(), Qt::RightButton, {}, at);
        QCOMPARE(button, Qt::RightButton);
        QCOMPARE(caretAtSignal, 11);
        QTest::mouseRelease(box.viewport(), Qt::RightButton, {}, at);
        box.SetSelStart(9);
        box.SetSelLength(5);
        QTest::mousePress(box.viewport(), Qt::RightButton, {}, at);
        QCOMPARE(caretAtSignal, 9);
        QCOMPARE(box.SelLength(), 5);
    }
};

QTEST_MAIN(MemoBoxTest)
#include "text_box_test.moc"

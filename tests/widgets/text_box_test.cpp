// The text box adapter and the Windows-1252 boundary.
#include "widgets/list_box.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <memory>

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
        QVERIFY(!box.IsUndoAvailable()); // a loaded text has no history
        box.SetText("second\r\nline");
        box.SetSelStart(0);
        box.SetSelLength(6);
        box.SetSelText("third");
        box.Undo();
        QCOMPARE(box.Text(), std::string("second\r\nline"));
        box.Undo();
        QCOMPARE(box.Text(), std::string("first"));
    }

    // Whole-text changes of a large text are laid into a document of their own and
    // swapped in; the record of those documents keeps every change one step of Ctrl+Z
    // and Ctrl+Y, mixed with edits in place and Qt's own history.
    void wholeTextChangesUndoAndRedoStepByStep_data() {
        QTest::addColumn<std::size_t>("backgroundFrom");
        QTest::newRow("changed in place") << TextBox::kBackgroundTextFrom;
        QTest::newRow("documents swapped") << std::size_t{0};
    }
    void wholeTextChangesUndoAndRedoStepByStep() {
        QFETCH(std::size_t, backgroundFrom);
        TextBox::SetBackgroundTextFromForTesting(backgroundFrom);
        TextBox box;
        box.show();
        box.ResetText("one");
        box.SetSelStart(3);
        QTest::keyClicks(&box, "!"); // typed: Qt's own history
        QVERIFY(box.ChangeWholeText([](const std::string& t) { return t + "\r\ntwo"; }));
        QVERIFY(!box.ChangeWholeText([](const std::string& t) { return t; })); // no step
        box.SetText("three");
        box.SetSelStart(0); // not right after the text set: Qt would merge the two
        QTest::keyClicks(&box, "?");
        const std::vector<std::string> steps = {"one", "one!", "one!\r\ntwo", "three", "?three"};
        for (std::size_t i = steps.size() - 1; i > 0; --i) {
            QCOMPARE(box.Text(), steps[i]);
            QVERIFY(box.IsUndoAvailable());
            QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        }
        QCOMPARE(box.Text(), steps[0]);
        QVERIFY(!box.IsUndoAvailable());
        for (std::size_t i = 1; i < steps.size(); ++i) {
            QVERIFY(box.IsRedoAvailable());
            box.Redo();
            QCOMPARE(box.Text(), steps[i]);
        }
        QVERIFY(!box.IsRedoAvailable());

        // A new edit after going back drops what was undone, as in Qt's own history.
        box.Undo();
        box.Undo();
        QCOMPARE(box.Text(), steps[2]);
        box.SetSelStart(0);
        QTest::keyClicks(&box, "#");
        QVERIFY(!box.IsRedoAvailable());
        box.Undo();
        QCOMPARE(box.Text(), steps[2]);
        box.Undo();
        QCOMPARE(box.Text(), steps[1]);
        // Also when Qt merges the new edit into the step before it.
        box.SetSelStart(4);
        QTest::keyClicks(&box, "x");
        QCOMPARE(box.Text(), std::string("one!x"));
        QVERIFY(!box.IsRedoAvailable());
        TextBox::SetBackgroundTextFromForTesting(TextBox::kBackgroundTextFrom);
    }

    // Saving marks the text unmodified; going back or forth from there is a change
    // again, also across swapped documents, and the box tells every change.
    void modifiedStateAndChangesFollowTheSwaps() {
        TextBox::SetBackgroundTextFromForTesting(0);
        TextBox box;
        QList<bool> modified;
        connect(&box, &QPlainTextEdit::modificationChanged, [&](bool m) { modified << m; });
        int changes = 0;
        connect(&box, &TextBox::contentsChange, [&] { ++changes; });
        box.ResetText("old");
        QVERIFY(!box.document()->isModified());
        const int loaded = box.Revision();
        box.SetText("new");
        QVERIFY(box.document()->isModified());
        QVERIFY(box.Revision() != loaded);
        box.document()->setModified(false); // saved
        box.Undo();
        QCOMPARE(box.Text(), std::string("old"));
        QVERIFY(box.document()->isModified());
        box.Redo();
        QCOMPARE(box.Text(), std::string("new"));
        QVERIFY(!box.document()->isModified());
        QCOMPARE(modified, (QList<bool>{true, false, true, false}));
        QVERIFY(changes >= 3);
        TextBox::SetBackgroundTextFromForTesting(TextBox::kBackgroundTextFrom);
    }

    // A document built aside keeps its text, so reading it back costs no conversion:
    // that text must be what the document itself gives back, every byte and line break.
    void textKeptBesideABuiltDocumentIsTheDocumentsText() {
        TextBox::SetBackgroundTextFromForTesting(0);
        std::string all;
        for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
        for (const std::string& text :
             {all + "\r\n" + all + "\n\n\r\r\n" + all + "\r", std::string("\r\nx\n"),
              std::string("uma\r\ncasa\r\n"), std::string()}) {
            TextBox box;
            box.SetText(text);
            QCOMPARE(box.Text(), fromQt(box.document()->toRawText(), LineBreaks::TextBox));
        }
        TextBox::SetBackgroundTextFromForTesting(TextBox::kBackgroundTextFrom);
    }

    // The kept text follows the document's edits, whatever makes them: the keys, a
    // selection replaced across lines, undo and redo, a paste, everything removed. After
    // each, it must be what the document itself gives back.
    void keptTextFollowsEveryEdit() {
        TextBox::SetBackgroundTextFromForTesting(0);
        TextBox box;
        box.SetText("uma casa\r\n\tduas casas\r\n\r\n|three| houses\r\nend");
        const auto same = [&box](const char* step) {
            const std::string inDocument = fromQt(box.document()->toRawText(), LineBreaks::TextBox);
            if (box.Text() != inDocument)
                QFAIL(
                    qPrintable(QStringLiteral("after %1: \"%2\" against \"%3\"")
                                   .arg(QLatin1String(step), toQt(box.Text()), toQt(inDocument))));
        };
        const auto select = [&box](int from, int to) {
            QTextCursor c(box.document());
            c.setPosition(std::clamp(from, 0, box.document()->characterCount() - 1));
            c.setPosition(std::clamp(to, 0, box.document()->characterCount() - 1),
                          QTextCursor::KeepAnchor);
            box.setTextCursor(c);
        };
        std::uint32_t seed = 7;
        const auto next = [&seed](int below) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
        };
        for (int step = 0; step < 300; ++step) {
            const int size = box.document()->characterCount() - 1;
            const int at = next(size + 1);
            select(at, at + next(12) - 4);
            switch (next(9)) {
            case 0:
                TypeText(&box, QStringLiteral("x\u00e3"));
                break;
            case 1:
                QTest::keyClick(&box, Qt::Key_Return);
                break;
            case 2:
                QTest::keyClick(&box, Qt::Key_Backspace);
                break;
            case 3:
                QTest::keyClick(&box, Qt::Key_Delete);
                break;
            case 4:
                box.SetSelText("nova\r\nlinha\nde\rtexto");
                break;
            case 5:
                QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
                break;
            case 6:
                QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
                break;
            case 7:
                box.insertPlainText(QStringLiteral("\u2029a\u20ac\n"));
                break;
            default:
                if (next(10) == 0) {
                    box.selectAll();
                    QTest::keyClick(&box, Qt::Key_Delete);
                }
            }
            same(QByteArray::number(step).constData());
        }
        // A key typed changes the kept text in place: nothing is read out of the document.
        const std::weak_ptr<const std::string> kept = box.TextForCommand();
        TypeText(&box, QStringLiteral("k"));
        QCOMPARE(box.TextForCommand().get(), kept.lock().get());
        same("the last key");
        TextBox::SetBackgroundTextFromForTesting(TextBox::kBackgroundTextFrom);
    }

    // A large text is laid in on a worker. While the window is not shown yet (the
    // default text at start-up, with the windows still being made) nothing else runs
    // meanwhile, where a shown window answers.
    void largeTextBeforeTheWindowIsShownRunsNothingElse() {
        std::string text;
        for (int i = 0; i < 20000; ++i) text += "uma casa e outra casa\r\n";
        TextBox box;
        bool ran = false;
        QObject timerScope; // the timer goes with the test
        QTimer::singleShot(0, &timerScope, [&ran] { ran = true; });
        TextBox::SetBackgroundTextFromForTesting(0);
        box.ResetText(text);
        TextBox::SetBackgroundTextFromForTesting(TextBox::kBackgroundTextFrom);
        QVERIFY(!ran);
        QCOMPARE(box.Text(), text);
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

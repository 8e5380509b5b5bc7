// Text statistics: the counts of a fixture text by word state and its new words by
// frequency; finding a listed word in the text again; and the window, the status
// bar's summary after an open, copying the list and picking a word from it.
#include "support/program_fixture.h"

#include "common/text.h"
#include "workbench/text_statistics_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <set>

namespace {

// O gato e o Gato; a casa |house|.
// GATO, gato: casa? lar
//
// |the house| e Lar
const std::string kText =
    "O gato e o Gato; a casa |house|.\r\nGATO, gato: casa? lar\r\n\r\n|the house| e Lar";

std::vector<std::string> Words(const std::vector<NewWord>& list) {
    std::vector<std::string> words;
    for (const NewWord& w : list)
        words.push_back(w.word + " " + std::to_string(w.count) + " @" +
                        std::to_string(w.firstOffset));
    return words;
}

} // namespace

class TextStatisticsTest : public QObject {
    Q_OBJECT
private slots:
    // Known: o, e, casa. Fixed: gato (in any ASCII case, as the lookup decides).
    void countsOfAFixtureText() {
        const std::set<std::string> known{"o", "e", "casa"};
        const WordStateSources sources{
            [](std::string_view w) { return LCase(w) == "gato"; },
            [&known](std::string_view w) { return known.count(std::string(w)) > 0; }};
        const TextStatistics s = Classify(WordTable(kText), sources);
        QCOMPARE(s.words, 16);
        QCOMPARE(s.distinct, 10); // o gato e a casa |house| casa? lar |the house|
        // new known fixed translated ignored
        QCOMPARE(s.running, (std::array<std::int64_t, 5>{4, 5, 4, 3, 0}));
        QCOMPARE(s.distinctIn, (std::array<std::int64_t, 5>{3, 3, 1, 3, 0}));
        QCOMPARE(s.KnownShare(), 5.0 / 16.0);
        // The most frequent first, then in vocabulary order; lar and Lar are one word.
        QCOMPARE(Words(s.newWords),
                 (std::vector<std::string>{"lar 2 @52", "a 1 @17", "casa? 1 @46"}));
        QCOMPARE(Classify(WordTable(""), sources).KnownShare(), 0.0);
    }

    // A token without a letter is no new word: it counts neither as a word nor in the
    // list of new words, unless the vocabulary knows it. "1\xBA" (first) holds a letter.
    void tokensWithoutALetterAreNotNew() {
        const WordStateSources sources{[](std::string_view) { return false; },
                                       [](std::string_view w) { return w == "de" || w == "1"; }};
        const TextStatistics s = Classify(WordTable("50 % de -- 1\xBA\r\n50 % 1"), sources);
        QCOMPARE(s.words, 3);
        QCOMPARE(s.distinct, 3);
        QCOMPARE(s.running, (std::array<std::int64_t, 5>{1, 2, 0, 0, 5}));
        QCOMPARE(s.distinctIn, (std::array<std::int64_t, 5>{1, 2, 0, 0, 3}));
        QCOMPARE(Words(s.newWords), (std::vector<std::string>{"1\xBA 1 @11"}));
        QCOMPARE(s.KnownShare(), 2.0 / 3.0);
    }

    void findPassWord_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("word");
        QTest::addColumn<int>("hint");
        QTest::addColumn<int>("found");
        QTest::newRow("still at the hint")
            << std::string("lar casa lar") << std::string("lar") << 9 << 9;
        QTest::newRow("moved: the first occurrence")
            << std::string("o lar, lar") << std::string("lar") << 0 << 2;
        QTest::newRow("whole words only, case ignored")
            << std::string("lares\r\nolar LAR") << std::string("lar") << 0 << 12;
        QTest::newRow("a longer word at the hint is not it")
            << std::string("casas casa") << std::string("casa") << 0 << 6;
        QTest::newRow("gone") << std::string("casa") << std::string("lar") << 0 << -1;
    }
    void findPassWord() {
        QFETCH(std::string, text);
        QFETCH(std::string, word);
        QFETCH(int, hint);
        QFETCH(int, found);
        const std::size_t at = FindPassWord(text, word, static_cast<std::size_t>(hint));
        QCOMPARE(at == std::string_view::npos ? -1 : static_cast<int>(at), found);
    }

    // After an open the status bar sums the new text up; the window lists its new
    // words, copies them, picks one in the text at a click, and follows the vocabulary.
    void windowAndStatusBar() {
        ProgramFixture p(
            {.text = "", .vocabulary = "[casa]=house\r\n[o]=the\r\n[e]=and\r\n", .shown = true});
        p.folder.Write("story.txt", kText);
        p.Open(p.folder.Path("story.txt"));
        QTRY_VERIFY(!p.Main()->StatusStatistics->text().isEmpty());
        TextStatisticsWindow* window = p.Main()->frmStatistics;
        QCOMPARE(p.Main()->StatusStatistics->text(), window->Summary());
        QCOMPARE(window->Statistics().Running(WordState::New), 8); // gato is not fixed here
        QVERIFY(!window->isVisible());

        p.Main()->mnuTextStatistics->trigger();
        QVERIFY(window->isVisible());
        QCOMPARE(window->NewWordsText(), QStringLiteral("gato\t4\nlar\t2\na\t1\ncasa?\t1\n"));
        window->btnCopy->click();
        QCOMPARE(QApplication::clipboard()->text(), window->NewWordsText());

        // A click on lar picks its first occurrence, the one after "casa? ".
        QTableView* view = window->NewWordsView;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(1, 0)).center());
        QCOMPARE(p.Word(), std::string("lar"));
        QCOMPARE(p.Box()->SelStart(), 52);
        QCOMPARE(p.Box()->SelLength(), 3);
        QCOMPARE(window->NewWordsText(), QStringLiteral("lar\t2\n")); // the clicked row is selected

        p.Main()->Edit1->setText(QStringLiteral("home"));
        QTest::mouseClick(p.Main()->btnAddTranslation, Qt::LeftButton);
        QTRY_COMPARE(window->Statistics().Running(WordState::New), 6);
        QCOMPARE(view->model()->rowCount(), 3);
        QCOMPARE(p.Main()->StatusStatistics->text(), window->Summary());

        // An edit is not counted until Refresh, but the window says so.
        QVERIFY(!window->lblStale->isVisibleTo(window));
        p.TypeAtEnd(QStringLiteral(" novo"));
        QVERIFY(window->lblStale->isVisibleTo(window));
        window->btnRefresh->click();
        QVERIFY(!window->lblStale->isVisibleTo(window));
        QCOMPARE(window->Statistics().words, 17);
    }

    // The window closes with Esc and with "Close"; a screen reader knows it as a window.
    void windowClosesWithEscOrClose() {
        ProgramFixture p({.text = "casa", .shown = true});
        TextStatisticsWindow* window = p.Main()->frmStatistics;
        for (bool esc : {true, false}) {
            p.Main()->mnuTextStatistics->trigger();
            QVERIFY(window->isVisible());
            if (esc)
                QTest::keyClick(window->NewWordsView, Qt::Key_Escape);
            else
                QTest::mouseClick(window->btnClose, Qt::LeftButton);
            QTRY_VERIFY(!window->isVisible());
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Dialog);
    }
};

QTEST_MAIN(TextStatisticsTest)
#include "text_statistics_test.moc"

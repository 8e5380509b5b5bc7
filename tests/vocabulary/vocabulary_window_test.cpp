// The vocabulary window against the vocabulary and its file: the rows it shows, edits
// in place, additions and deletions saved at once, and the translation panel
// following what the window changes.
#include "support/program_fixture.h"

#include "data/vocab.h"
#include "vocabulary/vocabulary_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

namespace {

const std::string kVocabulary = "[abelha]=bee\r\n[casa]=home\r\n[casa]=house\r\n[casas]=houses\r\n"
                                "[gato]=cat\r\n";

VocabularyWindow* OpenWindow(const ProgramFixture& p) {
    p.Main()->mnuVocabulary->trigger();
    VocabularyWindow* w = p.Main()->frmVocabulary;
    if (w) {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w)) qWarning("vocabulary window not active");
    }
    return w;
}

// The rows as "word=translation".
QStringList Rows(VocabularyWindow* w) {
    QStringList rows;
    const VocabTableModel* m = w->Model();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->index(r, 0).data().toString() + QLatin1Char('=') +
                    m->index(r, 1).data().toString();
    return rows;
}

int RowOf(VocabularyWindow* w, const QString& word, const QString& translation) {
    return static_cast<int>(Rows(w).indexOf(word + QLatin1Char('=') + translation));
}

// As a user edits a cell: the cell's editor opened, the text typed over, Enter.
void EditCell(VocabularyWindow* w, int row, int column, const QString& text) {
    QTableView* table = w->tblEntries;
    const QModelIndex index = w->Model()->index(row, column);
    table->setCurrentIndex(index);
    table->edit(index);
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->clear();
    editor->insert(text); // as typed or pasted: keyClicks knows only ASCII
    QTest::keyClick(editor, Qt::Key_Return);
}

// The vocabulary as its file holds it.
std::vector<std::string> Reloaded() {
    WaitForVocabSaves(); // the window's changes are written in the background
    LoadVocab();
    return VocabEntries();
}

} // namespace

class VocabularyWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsEveryEntryAndFilters() {
        // An empty entry first: never a row.
        ProgramFixture p({.text = "casa", .vocabulary = "\r\n" + kVocabulary, .shown = true});
        VocabularyWindow* w = OpenWindow(p);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vocabulary"));
        QCOMPARE(Rows(w), (QStringList{"abelha=bee", "casa=home", "casa=house", "casas=houses",
                                       "gato=cat"}));
        QCOMPARE(w->lblCount->text(), QStringLiteral("5 entries"));

        QTest::keyClicks(w->edtFilter, QStringLiteral("CAS"));
        QCOMPARE(Rows(w), (QStringList{"casa=home", "casa=house", "casas=houses"}));
        QCOMPARE(w->lblCount->text(), QStringLiteral("3 of 5 entries"));
        w->cbxMatch->setCurrentIndex(int(VocabMatch::WordIs));
        QCOMPARE(Rows(w), QStringList{});
        w->edtFilter->setText(QStringLiteral("ouse"));
        w->cbxMatch->setCurrentIndex(int(VocabMatch::Contains));
        QCOMPARE(Rows(w), (QStringList{"casa=house", "casas=houses"}));
        // Opening again brings back the same window, filter and all.
        p.Main()->mnuVocabulary->trigger();
        QCOMPARE(p.Main()->frmVocabulary, w);
        QCOMPARE(Rows(w).size(), 2);
    }

    // Each accepted edit is saved at once and sorts into place; a refused one says why
    // and changes nothing.
    void editInPlace_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QByteArray>("text"); // Windows-1252
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("file");
        const QByteArray unchanged = QByteArray::fromStdString(kVocabulary);
        QTest::newRow("translation") << "casa=house" << 1 << QByteArray("lar") << QString()
                                     << QByteArray("[abelha]=bee\r\n[casa]=home\r\n[casa]=lar\r\n"
                                                   "[casas]=houses\r\n[gato]=cat\r\n");
        QTest::newRow("word, stored in lower case")
            << "gato=cat" << 0
            << QByteArray("Ab\xE9"
                          "lia")
            << QString()
            << QByteArray("[abelha]=bee\r\n[ab\xE9lia]=cat\r\n[casa]=home\r\n[casa]=house\r\n"
                          "[casas]=houses\r\n");
        QTest::newRow("letter case of its own translation")
            << "casa=home" << 1 << QByteArray("Home") << QString()
            << QByteArray("[abelha]=bee\r\n[casa]=Home\r\n[casa]=house\r\n[casas]=houses\r\n[gato]="
                          "cat\r\n");
        QTest::newRow("equal to another entry ignoring case")
            << "casa=home" << 1 << QByteArray("HOUSE")
            << "The vocabulary already holds [casa]=house" << unchanged;
        QTest::newRow("word made equal to another")
            << "casas=houses" << 0 << QByteArray("CASA") << QString()
            << QByteArray("[abelha]=bee\r\n[casa]=home\r\n[casa]=house\r\n"
                          "[casa]=houses\r\n[gato]=cat\r\n");
        QTest::newRow("empty word")
            << "gato=cat" << 0 << QByteArray() << "The word is empty" << unchanged;
        QTest::newRow("separator in the word")
            << "gato=cat" << 0 << QByteArray("a]=b") << "cannot hold \"]=\"" << unchanged;
        QTest::newRow("empty translation")
            << "gato=cat" << 1 << QByteArray() << "The translation is empty" << unchanged;
    }
    void editInPlace() {
        QFETCH(QString, row);
        QFETCH(int, column);
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QFETCH(QByteArray, file);
        ProgramFixture p({.text = "casa", .vocabulary = kVocabulary, .shown = true});
        VocabularyWindow* w = OpenWindow(p);
        const QStringList parts = row.split(QLatin1Char('='));
        EditCell(w, RowOf(w, parts[0], parts[1]), column, QString::fromLatin1(text));
        if (message.isEmpty()) {
            QTRY_COMPARE(QByteArray::fromStdString(p.VocabFileBytes()), file);
            QCOMPARE(p.boxes.calls.size(), std::size_t(0));
        } else {
            QTRY_COMPARE(p.boxes.calls.size(), std::size_t(1));
            QVERIFY2(p.boxes.calls[0].text.contains(message), qPrintable(p.boxes.calls[0].text));
            QCOMPARE(QByteArray::fromStdString(p.VocabFileBytes()), file);
        }
        // The table follows, the edited cell current.
        if (message.isEmpty()) {
            const auto currentText = [w] {
                const QModelIndex current = w->tblEntries->currentIndex();
                return QStringLiteral("%1: %2")
                    .arg(current.column())
                    .arg(current.data().toString());
            };
            QTRY_COMPARE(currentText(),
                         QStringLiteral("%1: %2").arg(column).arg(
                             QString::fromLatin1(column == 0 ? text.toLower() : text)));
        }
    }

    void addEntry() {
        ProgramFixture p({.text = "casa", .vocabulary = kVocabulary, .shown = true});
        VocabularyWindow* w = OpenWindow(p);
        w->edtFilter->setText(QStringLiteral("ca"));
        QTest::keyClicks(w->edtWord, QStringLiteral("Cachorro"));
        QTest::keyClicks(w->edtTranslation, QStringLiteral("Dog"));
        QTest::keyClick(w->edtTranslation, Qt::Key_Return);
        QCOMPARE(Reloaded(),
                 (std::vector<std::string>{"[abelha]=bee", "[cachorro]=Dog", "[casa]=home",
                                           "[casa]=house", "[casas]=houses", "[gato]=cat"}));
        QCOMPARE(w->Model()->index(w->tblEntries->currentIndex().row(), 0).data().toString(),
                 QStringLiteral("cachorro"));
        QVERIFY(w->edtWord->text().isEmpty());
        // Already there ignoring case, or no word: refused with a message.
        for (const auto& [word, translation] : {std::pair{"GATO", "CAT"}, std::pair{" ", "x"}}) {
            w->edtWord->setText(QString::fromLatin1(word));
            w->edtTranslation->setText(QString::fromLatin1(translation));
            QTest::mouseClick(w->btnAdd, Qt::LeftButton);
        }
        QTRY_COMPARE(p.boxes.calls.size(), std::size_t(2));
        QCOMPARE(Vocab.EntryCount(), 6);
    }

    // An entry needs a translation: the word and Enter alone add nothing and say why.
    void addWithoutTranslationIsRefused() {
        ProgramFixture p({.text = "casa", .vocabulary = kVocabulary, .shown = true});
        VocabularyWindow* w = OpenWindow(p);
        QTest::keyClicks(w->edtWord, QStringLiteral("palavra"));
        QTest::keyClick(w->edtWord, Qt::Key_Return);
        QTRY_COMPARE(p.boxes.calls.size(), std::size_t(1));
        QVERIFY(p.boxes.calls[0].text.contains(QStringLiteral("The translation is empty")));
        QCOMPARE(w->edtWord->text(), QStringLiteral("palavra"));
        QCOMPARE(Vocab.EntryCount(), 5);
        QCOMPARE(p.VocabFileBytes(), kVocabulary);
    }

    // A second click on a selected row does not open its cell for editing, so the Delete
    // key that follows deletes the entry instead of erasing the cell's text. Double-click
    // and F2 still edit.
    void deleteKeyAfterASecondClickDeletesTheEntry() {
        ProgramFixture p({.text = "casa", .vocabulary = kVocabulary, .shown = true});
        VocabularyWindow* w = OpenWindow(p);
        QTableView* table = w->tblEntries;
        const QPoint cell = table->visualRect(w->Model()->index(4, 1)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
        QTest::qWait(QApplication::doubleClickInterval() + 50); // when an edit would start
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTRY_COMPARE(Rows(w),
                     (QStringList{"abelha=bee", "casa=home", "casa=house", "casas=houses"}));
        QCOMPARE(p.boxes.calls.size(), std::size_t(0));
        QVERIFY(!table->viewport()->findChild<QLineEdit*>()); // no cell editor opened
        QCOMPARE(table->editTriggers(),
                 QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    }

    // A window of its own for screen readers (a dialog that does not block the main
    // window), closed with Esc or "Close" and opened again as it was left.
    void windowClosesWithEscOrClose() {
        ProgramFixture p({.text = "casa", .vocabulary = kVocabulary, .shown = true});
        VocabularyWindow* w = OpenWindow(p);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Dialog);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Vocabulary"));
        QVERIFY(!w->isModal());
        QTest::keyClicks(w->edtFilter, QStringLiteral("ca"));
        QTest::keyClick(w->edtFilter, Qt::Key_Escape);
        QTRY_VERIFY(!w->isVisible());
        OpenWindow(p);
        QCOMPARE(w->edtFilter->text(), QStringLiteral("ca"));
        QTest::mouseClick(w->btnClose, Qt::LeftButton);
        QTRY_VERIFY(!w->isVisible());
    }

    // A long list opens with its first rows and gives the table more as it scrolls to
    // their end; the count names every entry, and an entry added far down becomes
    // current all the same.
    void longListComesInBatches() {
        std::string many;
        for (int i = 0; i < 5000; ++i) many += "[w" + std::to_string(10000 + i) + "]=x\r\n";
        ProgramFixture p({.vocabulary = many, .shown = true});
        VocabularyWindow* w = OpenWindow(p);
        const VocabTableModel* m = w->Model();
        QVERIFY(m->rowCount() < 5000);
        QCOMPARE(w->lblCount->text(),
                 QStringLiteral("%1 entries").arg(QLocale::system().toString(5000)));
        w->tblEntries->scrollToBottom();
        QTRY_VERIFY(m->rowCount() > 1000);
        w->edtWord->setText(QStringLiteral("zz"));
        w->edtTranslation->setText(QStringLiteral("last"));
        QTest::mouseClick(w->btnAdd, Qt::LeftButton);
        QCOMPARE(m->index(w->tblEntries->currentIndex().row(), 0).data().toString(),
                 QStringLiteral("zz"));
        QCOMPARE(m->MatchCount(), 5001);
    }

    // Several rows at once, after a question; each becomes an empty line at the start
    // of the file, as the panel's removal leaves it.
    void deleteSeveral() {
        ProgramFixture p({.text = "casa", .vocabulary = kVocabulary, .shown = true});
        VocabularyWindow* w = OpenWindow(p);
        QItemSelectionModel* selection = w->tblEntries->selectionModel();
        const auto selectRows = [&](std::initializer_list<int> rows) {
            selection->clearSelection();
            for (int r : rows)
                selection->select(w->Model()->index(r, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        };
        selectRows({1, 3});
        p.boxes.answers = {QMessageBox::No};
        QTest::mouseClick(w->btnDelete, Qt::LeftButton);
        QCOMPARE(p.VocabFileBytes(), kVocabulary);

        selectRows({1, 3});
        p.boxes.answers = {QMessageBox::Yes};
        QTest::mouseClick(w->btnDelete, Qt::LeftButton);
        QCOMPARE(p.Questions().size(), 2);
        QCOMPARE(p.VocabFileBytes(),
                 std::string("\r\n\r\n[abelha]=bee\r\n[casa]=house\r\n[gato]=cat\r\n"));
        QCOMPARE(Rows(w), (QStringList{"abelha=bee", "casa=house", "gato=cat"}));
        // The row after the deleted ones is current: Delete goes on down the list, one
        // row without a question.
        w->tblEntries->setFocus();
        QTest::keyClick(w->tblEntries, Qt::Key_Delete);
        QCOMPARE(Rows(w), (QStringList{"abelha=bee", "casa=house"}));
        QCOMPARE(p.Questions().size(), 2);
        QCOMPARE(Reloaded(), (std::vector<std::string>{"", "[abelha]=bee", "[casa]=house"}));
    }

    // "Show picked word" filters to the word picked in the text; the panel's list
    // follows what the window changes for that word, and keeps its own rows otherwise.
    void pickedWordAndPanel() {
        ProgramFixture p({.text = "Casa azul", .vocabulary = kVocabulary, .shown = true});
        VocabularyWindow* w = OpenWindow(p);
        QTest::mouseClick(w->btnShowPicked, Qt::LeftButton);
        QVERIFY(w->lblStatus->text().contains(QStringLiteral("click a word")));
        QCOMPARE(Rows(w).size(), 5);

        p.ClickAt(1);
        QCOMPARE(p.Rows(), (std::vector<std::string>{"home", "house"}));
        QTest::mouseClick(w->btnShowPicked, Qt::LeftButton);
        QCOMPARE(w->edtFilter->text(), QStringLiteral("casa"));
        QCOMPARE(w->cbxMatch->currentIndex(), int(VocabMatch::WordIs));
        QCOMPARE(Rows(w), (QStringList{"casa=home", "casa=house"}));

        EditCell(w, 0, 1, QStringLiteral("lar"));
        QTRY_COMPARE(p.Rows(), (std::vector<std::string>{"house", "lar"}));
        w->tblEntries->selectRow(0);
        QTest::mouseClick(w->btnDelete, Qt::LeftButton);
        QTRY_COMPARE(p.Rows(), std::vector<std::string>{"lar"});
        QTRY_COMPARE(Rows(w), QStringList{"casa=lar"});

        // The panel's own addition that the vocabulary ignores keeps its row.
        p.Main()->Edit1->setText(QStringLiteral("LAR"));
        QTest::mouseClick(p.Main()->btnAddTranslation, Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(p.Rows(), (std::vector<std::string>{"lar", "LAR"}));
        // The panel's addition shows in the window.
        p.Main()->Edit1->setText(QStringLiteral("abode"));
        QTest::mouseClick(p.Main()->btnAddTranslation, Qt::LeftButton);
        QTRY_COMPARE(Rows(w), (QStringList{"casa=abode", "casa=lar"}));
        QCOMPARE(p.Rows(), (std::vector<std::string>{"lar", "LAR", "abode"}));
    }
};

QTEST_MAIN(VocabularyWindowTest)
#include "vocabulary_window_test.moc"

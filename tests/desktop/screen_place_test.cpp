// Windows on a small screen: run twice by CTest on a 1280 x 800 offscreen screen, at
// scale factors 1 and 2 (where the screen holds 640 x 400 of the layout's pixels).
#include "data/config.h"
#include "data/vocab.h"
#include "desktop/window_place.h"
#include "flexion/inflection_dialog.h"
#include "support/program_fixture.h"
#include "translation/choice_dialog.h"
#include "vocabulary/exchange_dialogs.h"
#include "vocabulary/vocab_exchange.h"
#include "widgets/file_dialog.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

Q_DECLARE_METATYPE(ScreenRect)

namespace {

QRect Available(const QWidget* w) { return w->screen()->availableGeometry(); }

int ScaleFactor() { return qEnvironmentVariableIntValue("QT_SCALE_FACTOR"); }

} // namespace

class ScreenPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(ScaleFactor() >= 1);
        const QSize screen = QGuiApplication::primaryScreen()->size();
        QCOMPARE(screen, QSize(1280 / ScaleFactor(), 800 / ScaleFactor()));
    }

    // --- The rule (no screen needed) ---

    void fitInside_data() {
        QTest::addColumn<ScreenRect>("window");
        QTest::addColumn<ScreenRect>("fitted");
        // The area: 640 x 400 at (100, 50).
        QTest::newRow("inside stays")
            << ScreenRect{200, 100, 300, 200} << ScreenRect{200, 100, 300, 200};
        QTest::newRow("past the right and bottom: moved back")
            << ScreenRect{600, 400, 300, 200} << ScreenRect{440, 250, 300, 200};
        QTest::newRow("above and left: moved in")
            << ScreenRect{-500, -20, 300, 200} << ScreenRect{100, 50, 300, 200};
        QTest::newRow("too big: shrunk to the area")
            << ScreenRect{0, 0, 598, 429} << ScreenRect{100, 50, 598, 400};
        QTest::newRow("far too big")
            << ScreenRect{900, 900, 3000, 2000} << ScreenRect{100, 50, 640, 400};
    }
    void fitInside() {
        QFETCH(ScreenRect, window);
        QFETCH(ScreenRect, fitted);
        QCOMPARE(FitInside(window, {100, 50, 640, 400}), fitted);
    }

    // --- The real windows ---

    // The first start: the layout's own size where it fits, shrunk to the screen where
    // it does not, centred; the pixels grow with the scale factor.
    void mainWindowFitsTheScreen() {
        ProgramFixture p;
        TfrmMain* w = p.Main();
        w->PlaceOnScreen();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect area = Available(w);
        QVERIFY2(
            area.contains(w->frameGeometry()),
            qPrintable(
                QString("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
        QCOMPARE(w->width(), 598);
        const int clientHeight = w->height() - w->MainMenu1->height();
        if (ScaleFactor() == 1)
            QCOMPARE(clientHeight, 408);
        else
            QVERIFY(w->height() <= area.height());
        QVERIFY(w->MainMenu1->mapTo(w, QPoint(0, 0)).y() >= 0);
        QCOMPARE(w->devicePixelRatio(), qreal(ScaleFactor()));
        QCOMPARE(std::abs(w->geometry().center().x() - area.center().x()) <= 1, true);
    }

    // Both dialogs open centred on the main window, inside the screen, also when the main
    // window stands at the screen's edge.
    void dialogsOpenCentredOnTheMainWindow_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("atTheEdge");
        for (const char* name : {"frmAuto", "frmFlexion"}) {
            QTest::newRow(qPrintable(QString("%1, centred").arg(name))) << QString(name) << false;
            QTest::newRow(qPrintable(QString("%1, at the edge").arg(name)))
                << QString(name) << true;
        }
    }
    void dialogsOpenCentredOnTheMainWindow() {
        QFETCH(QString, dialog);
        QFETCH(bool, atTheEdge);
        ProgramFixture p;
        TfrmMain* w = p.Main();
        w->PlaceOnScreen();
        const QRect area = Available(w);
        if (atTheEdge) w->move(area.right() - 420, area.bottom() - 380);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        QDialog* d = dialog == "frmAuto" ? static_cast<QDialog*>(frmAuto) : frmFlexion;
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        const QRect placed = d->geometry(), framed = d->frameGeometry();
        d->hide();
        QVERIFY2(area.contains(framed), qPrintable(QString("%1,%2 %3x%4")
                                                       .arg(framed.x())
                                                       .arg(framed.y())
                                                       .arg(framed.width())
                                                       .arg(framed.height())));
        // Its size is the layout's where the screen holds it (the choice dialog's with the
        // row of its "every occurrence" box).
        const QSize layout = dialog == "frmAuto" ? QSize(481, 296 + 26) : QSize(626, 285);
        const QMargins frame = d->windowHandle()->frameMargins();
        QCOMPARE(placed.size(), layout.boundedTo(area.size().shrunkBy(frame)));
        if (!atTheEdge && placed.size() == layout) {
            QVERIFY(std::abs(placed.center().x() - w->geometry().center().x()) <= 1);
            QVERIFY(std::abs(placed.center().y() - w->geometry().center().y()) <= 1);
        }
    }

    // The windows that stay open beside the main window, and the import preview, open
    // inside the screen, shrunk where it is small; every button can be reached. Opened
    // again, a window stays where the user left it, inside the screen.
    void otherWindowsFitTheScreen_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("Vocabulary") << "frmVocabulary";
        QTest::newRow("Text Statistics") << "frmStatistics";
        QTest::newRow("Import Vocabulary") << "dlgImportVocabulary";
        QTest::newRow("Open existing file") << "OpenDialog1";
        QTest::newRow("Save text as") << "SaveDialog1";
    }
    void otherWindowsFitTheScreen() {
        QFETCH(QString, window);
        ProgramFixture p({.text = "casa lar", .vocabulary = "[casa]=house\r\n"});
        TfrmMain* w = p.Main();
        w->PlaceOnScreen();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect area = Available(w);
        QRect framed;
        QList<QPushButton*> buttons;
        const auto check = [&](QWidget* d) {
            QVERIFY(QTest::qWaitForWindowExposed(d));
            framed = d->frameGeometry();
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->isVisibleTo(d)) buttons << b;
            QVERIFY(!buttons.isEmpty());
            for (QPushButton* b : buttons)
                QVERIFY2(d->rect().contains(QRect(b->mapTo(d, QPoint()), b->size())),
                         qPrintable(b->text()));
        };
        if (window == "dlgImportVocabulary") {
            ModalAnswer answer([&](QWidget* d) { check(d); });
            ConfirmImport(w, PlanImport("gato\tcat\n", Vocab), QStringLiteral("words.tsv"));
            QVERIFY(answer.Answered());
        } else if (window.endsWith("Dialog1")) { // the toolkit's file dialogs, shown
            SetFileDialogHookForTesting(nullptr);
            ModalAnswer answer([&](QWidget* d) { check(d); });
            (window == "OpenDialog1" ? w->mnuOpenFile : w->mnuSaveAs)->trigger();
            QVERIFY(answer.Answered());
        } else {
            if (window == "frmVocabulary")
                w->mnuVocabulary->trigger();
            else
                w->mnuTextStatistics->trigger();
            QWidget* d = w->findChild<QWidget*>(window);
            QVERIFY(d);
            check(d);
            // Moved partly off the screen and opened again: brought back inside.
            d->hide();
            d->move(area.right() - 100, area.bottom() - 100);
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QVERIFY(area.contains(d->frameGeometry()));
            QVERIFY(d->x() > area.left()); // where it was left, as far as the screen allows
        }
        QVERIFY2(area.contains(framed), qPrintable(QString("%1,%2 %3x%4")
                                                       .arg(framed.x())
                                                       .arg(framed.y())
                                                       .arg(framed.width())
                                                       .arg(framed.height())));
    }

    // The main window's place is remembered in a section of its own, fitted to the
    // screen of now when it no longer fits; a start and close without a move writes
    // nothing.
    void placeIsRemembered() {
        ProgramFixture p;
        p.Main()->PlaceOnScreen();
        p.Main()->show();
        QVERIFY(p.Close());
        p.Stop();
        QVERIFY(!QString::fromStdString(p.folder.Read("appconfig.ini")).contains("[window]"));

        p.Start();
        p.Main()->PlaceOnScreen();
        p.Main()->show();
        p.Main()->setGeometry(10, 4, 450, 390);
        QVERIFY(p.Close());
        p.Stop();
        const QString ini = QString::fromStdString(p.folder.Read("appconfig.ini"));
        QVERIFY(ini.contains("[window]\r\nleft=10\r\ntop=4\r\nwidth=450\r\nheight=390\r\n"
                             "maximized=0\r\n"));

        p.Start();
        p.Main()->PlaceOnScreen();
        QCOMPARE(p.Main()->geometry(), QRect(10, 4, 450, 390));
        p.Stop();

        // Saved on a bigger screen: brought inside this one.
        p.folder.Write("appconfig.ini", "[window]\r\nleft=2500\r\ntop=1500\r\nwidth=500\r\n"
                                        "height=390\r\nmaximized=0\r\n");
        p.Start();
        p.Main()->PlaceOnScreen();
        QVERIFY(Available(p.Main()).contains(p.Main()->frameGeometry()));
    }
};

QTEST_MAIN(ScreenPlaceTest)
#include "screen_place_test.moc"

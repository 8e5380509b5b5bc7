// The main window as a desktop program: the recent files, the status panel with the
// open file, Help, names and tooltips for every control, and colours that stay readable
// on a dark system palette.
#include "data/config.h"
#include "data/ini_file.h"
#include "data/recent_files.h"
#include "desktop/desktop_integration.h"
#include "desktop/help_window.h"
#include "flexion/inflection_dialog.h"
#include "support/program_fixture.h"
#include "translation/choice_dialog.h"
#include "widgets/caption_tool_bar.h"
#include "widgets/file_dialog.h"
#include "widgets/list_box.h"
#include "widgets/text_box.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <cmath>

namespace {

// The recent items as the menu shows them when it opens.
QList<QAction*> RecentItems(TfrmMain* main) {
    emit main->mnuOpenRecent->aboutToShow();
    return main->mnuOpenRecent->actions();
}
QStringList RecentLabels(TfrmMain* main) {
    QStringList labels;
    for (QAction* a : RecentItems(main)) labels << a->text();
    return labels;
}

// WCAG's contrast ratio between two colours: 1 (none) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Qt's dark Fusion palette as themes set it: light text on dark faces.
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(42, 42, 42));
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return p;
}

} // namespace

class DesktopWindowTest : public QObject {
    Q_OBJECT
private slots:
    // --- The recent files ---

    void recentList_data() {
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("newest first")
            << QStringList{"/a", "/b", "/c"} << QStringList{"/c", "/b", "/a"};
        QTest::newRow("opened again: moves up, listed once")
            << QStringList{"/a", "/b", "/a"} << QStringList{"/a", "/b"};
        QTest::newRow("eight at most: the oldest drops")
            << QStringList{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}
            << QStringList{"/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"};
        QTest::newRow("names the settings file cannot hold are not kept")
            << QStringList{"/a", "/b\nc", "/d.txt ", "/e\r"} << QStringList{"/a"};
        QTest::newRow("inner spaces and = are fine")
            << QStringList{"/x/ a = b.txt"} << QStringList{"/x/ a = b.txt"};
    }
    void recentList() {
        QFETCH(QStringList, opened);
        QFETCH(QStringList, listed);
        RecentFiles recent;
        for (const QString& path : opened) recent.Add(path.toStdString());
        QStringList got;
        for (const std::string& path : recent.Paths()) got << QString::fromStdString(path);
        QCOMPARE(got, listed);

        // Written and read back through the settings file; a shorter list written later
        // leaves no stale entries behind.
        TempAppFolder folder;
        IniFile config(folder.Path("appconfig.ini"));
        RecentFiles longer;
        for (int i = 0; i < 8; ++i) longer.Add("/old" + std::to_string(i));
        longer.Write(config);
        recent.Write(config);
        RecentFiles back;
        back.Read(IniFile(folder.Path("appconfig.ini")));
        QCOMPARE(back.Paths(), recent.Paths());
    }

    // The menu lists the files opened, newest first; choosing one opens it; a file that
    // is gone is removed with a message; the list is kept for the next start.
    void recentMenu() {
        ProgramFixture p;
        TfrmMain* main = p.Main();
        QVERIFY(!main->mnuOpenRecent->isEnabled());
        for (const char* name : {"a.txt", "b&c.txt", "d.txt"}) {
            p.folder.Write(name, name);
            p.Open(p.folder.Path(name));
        }
        QVERIFY(main->mnuOpenRecent->isEnabled());
        const QStringList labels = RecentLabels(main);
        QCOMPARE(labels.size(), 3);
        QVERIFY(labels[0].startsWith("&1 ") && labels[0].endsWith("/d.txt"));
        QVERIFY(labels[1].startsWith("&2 ") && labels[1].endsWith("/b&&c.txt"));
        QVERIFY(labels[2].startsWith("&3 ") && labels[2].endsWith("/a.txt"));

        RecentItems(main)[2]->trigger();
        QCOMPARE(p.Box()->Text(), std::string("a.txt"));
        QVERIFY(RecentLabels(main)[0].endsWith("/a.txt"));

        QVERIFY(QFile::remove(QString::fromStdString(p.folder.Path("d.txt"))));
        RecentItems(main)[1]->trigger(); // d.txt
        QCOMPARE(p.Messages().size(), 1);
        QVERIFY(p.Messages()[0].contains("d.txt"));
        QCOMPARE(p.Box()->Text(), std::string("a.txt"));
        QCOMPARE(RecentLabels(main).size(), 2);
        QVERIFY(RecentLabels(main)[1].endsWith("/b&&c.txt"));
        QVERIFY(p.Close());
        p.Stop();
        QVERIFY(QString::fromStdString(p.folder.Read("appconfig.ini"))
                    .contains("[recentfiles]\r\nfile1=" +
                              QString::fromStdString(p.folder.Path("a.txt")) + "\r\nfile2="));
        p.Start(); // the next start
        QCOMPARE(p.Main()->Recent().Paths(),
                 (std::vector<std::string>{p.folder.Path("a.txt"), p.folder.Path("b&c.txt")}));
        QVERIFY(p.Main()->mnuOpenRecent->isEnabled());
    }

    // --- The status panel ---

    void statusPanelShowsTheFile() {
        ProgramFixture p({.shown = true});
        QLabel* panel = p.Main()->StatusPanel1;
        QCOMPARE(panel->text(), QString("defaulttext.txt"));
        QTest::keyClicks(p.Box(), "x");
        QCOMPARE(panel->text(), QString("defaulttext.txt (unsaved changes)"));

        p.folder.Write("story.txt", "once");
        p.boxes.answers.push_back(QMessageBox::Discard);
        p.Open(p.folder.Path("story.txt"));
        QCOMPARE(panel->text(), QString("story.txt"));
        QCOMPARE(panel->toolTip(), QString::fromStdString(p.folder.Path("story.txt")));
        QTest::keyClicks(p.Box(), "y");
        QCOMPARE(panel->text(), QString("story.txt (unsaved changes)"));
        QTest::mouseClick(p.Main()->btnSaveText, Qt::LeftButton);
        QCOMPARE(panel->text(), QString("story.txt"));
        // Beside the progress panel, which keeps its place and width.
        QCOMPARE(p.Main()->StatusPanel0->width(), 50);
        QVERIFY(panel->x() > p.Main()->StatusPanel0->x());
    }

    // "Save &As..." makes the new file the text's: the status panel names it at once
    // (also when the text had no unsaved change) and it heads the recent files, which
    // the settings file holds at once, not only after a close.
    void saveAsTargetIsTheTextsFile() {
        ProgramFixture p({.shown = true});
        p.folder.Write("taxi.txt", "um taxi");
        p.Open(p.folder.Path("taxi.txt"));
        QCOMPARE(p.Main()->StatusPanel1->text(), QString("taxi.txt"));
        SetFileDialogHookForTesting([&](QFileDialog*) -> std::optional<std::string> {
            return p.folder.Path("taxi-1252.txt");
        });
        p.Main()->mnuSaveAs->trigger();
        SetFileDialogHookForTesting(nullptr);
        QCOMPARE(p.Main()->StatusPanel1->text(), QString("taxi-1252.txt"));
        QCOMPARE(p.Main()->StatusPanel1->toolTip(),
                 QString::fromStdString(p.folder.Path("taxi-1252.txt")));
        QVERIFY(RecentLabels(p.Main())[0].endsWith("/taxi-1252.txt"));
        RecentFiles written;
        written.Read(IniFile(p.folder.Path("appconfig.ini")));
        QCOMPARE(written.Paths(), (std::vector<std::string>{p.folder.Path("taxi-1252.txt"),
                                                            p.folder.Path("taxi.txt")}));
    }

    // --- Help ---

    void helpMenu() {
        ProgramFixture p({.shown = true});
        QStringList menus;
        for (QAction* a : p.Main()->MainMenu1->actions()) menus << a->text();
        QCOMPARE(menus, (QStringList{"&File", "&Edit", "&View", "&Options", "&Help"}));
        QCOMPARE(p.Main()->mnuHelp->actions(),
                 (QList<QAction*>{p.Main()->mnuHowToUse, p.Main()->mnuAbout}));
        QCOMPARE(p.Main()->mnuHowToUse->text(), QString("&How to use"));
        QCOMPARE(p.Main()->mnuAbout->text(), QString("&About"));

        QTest::keyClick(p.Main(), Qt::Key_F1);
        auto* page = p.Main()->findChild<QDialog*>("frmHowToUse");
        QVERIFY(page && page->isVisible());
        const QString howTo = page->findChild<QTextBrowser*>()->toPlainText();
        for (const char* step : {"Open file", "Click a word", "Add translation", "Translate",
                                 "Always use this translation", "default", "Save Text"})
            QVERIFY2(howTo.contains(step), step);

        p.Main()->mnuAbout->trigger();
        const QStringList about = p.Messages();
        QCOMPARE(about.size(), 1);
        QVERIFY(about[0].contains("Tarvenor Translation Desktop"));
        QVERIFY(about[0].contains("Version 1.0.5"));
        QVERIFY(about[0].contains(QString::fromStdString(p.folder.Dir())));
        QVERIFY(about[0].contains("Licence"));
    }

    // The window names the desktop entry and carries the program's icon, so it groups
    // with its menu entry.
    void programIdentity() {
        JoinDesktop();
        QCOMPARE(QGuiApplication::desktopFileName(), QString("tarvenor"));
        QCOMPARE(QApplication::applicationVersion(), QString("1.0.5"));
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        for (int size : {16, 32, 48, 256}) QVERIFY(sizes.contains(QSize(size, size)));
        QVERIFY(!QApplication::windowIcon().pixmap(48).isNull());
    }

    // --- Screen readers, keyboard, tooltips ---

    void accessibleNames_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("text box") << "frmMain"
                                  << "memMainTextBox"
                                  << "Text";
        QTest::newRow("new translation") << "frmMain"
                                         << "Edit1"
                                         << "New translation";
        QTest::newRow("used translations") << "frmMain"
                                           << "lbxTranslations"
                                           << "Used translations";
        QTest::newRow("choice list") << "frmAuto"
                                     << "ListBox1"
                                     << "Translations";
        QTest::newRow("choice edit box") << "frmAuto"
                                         << "Edit1"
                                         << "New";
        QTest::newRow("nominal forms") << "frmFlexion"
                                       << "ListBox1"
                                       << "Nominal forms";
        QTest::newRow("verbal forms") << "frmFlexion"
                                      << "ListBox2"
                                      << "Verbal forms";
        QTest::newRow("a button says its caption") << "frmMain"
                                                   << "btnCopy"
                                                   << "Copy";
    }
    // A label that shows a value keeps its text as its name, so a screen reader reads
    // the picked word, the default and the file; the caption beside it labels it.
    void valueLabelsReadTheirValue() {
        ProgramFixture p({.text = "casa", .vocabulary = "[casa]=home\r\n", .shown = true});
        FileConfig->WriteString("defaults", "casa", "home");
        p.ClickAt(1);
        const struct {
            QLabel* label;
            QString value;
            QLabel* caption;
        } labels[] = {{p.Main()->lblWord, "casa", p.Main()->lblSelectedWord},
                      {p.Main()->Label4, "home", p.Main()->lblDefault},
                      {p.Main()->StatusPanel1, "defaulttext.txt", nullptr}};
        for (const auto& [label, value, caption] : labels) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), value);
            QVERIFY(!a->text(QAccessible::Description).isEmpty()); // what the value is
            if (!caption) continue;
            QCOMPARE(caption->buddy(), label);
            bool labelled = false;
            for (const auto& [other, relation] : a->relations(QAccessible::Label))
                labelled = labelled || other->object() == caption;
            QVERIFY(labelled);
        }
    }

    void accessibleNames() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, name);
        ProgramFixture p({.shown = true});
        QWidget* top = window == "frmMain"   ? static_cast<QWidget*>(p.Main())
                       : window == "frmAuto" ? static_cast<QWidget*>(frmAuto)
                                             : frmFlexion;
        QWidget* w = top->findChild<QWidget*>(control);
        QVERIFY(w);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), name);
    }

    // Tab goes from the panel's list through the tool bar and back to the text box; the
    // order the layout gives before the list stays.
    void toolBarIsReachableWithTab() {
        ProgramFixture p({.shown = true});
        TfrmMain* m = p.Main();
        m->Edit1->setFocus();
        QTest::keyClick(m->Edit1, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m->memMainTextBox));
        m->lbxTranslations->setFocus();
        for (QToolButton* b : {m->btnOpenFile, m->btnClearDouble, m->btnGroup, m->btnTranslate,
                               m->btnClearText, m->btnSaveText}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m->memMainTextBox));
        // A click on a tool button leaves the focus in the text box.
        QTest::mouseClick(m->btnClearDouble, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m->memMainTextBox));
    }

    // Tab types a tab in the text box; Ctrl+Tab and Ctrl+Shift+Tab leave it.
    void ctrlTabLeavesTheTextBox() {
        ProgramFixture p({.text = "ab", .shown = true});
        TfrmMain* m = p.Main();
        m->memMainTextBox->setFocus();
        QTRY_VERIFY(m->memMainTextBox->hasFocus());
        QTest::keyClick(m->memMainTextBox, Qt::Key_Tab);
        QCOMPARE(p.Box()->Text(), std::string("\tab"));
        QTest::keyClick(m->memMainTextBox, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m->Edit1));
        m->memMainTextBox->setFocus();
        QTest::keyClick(m->memMainTextBox, Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m->btnSaveText));
        QCOMPARE(p.Box()->Text(), std::string("\tab"));
    }

    // F10 opens the File menu; Esc closes it and the keys go back where they went.
    void f10AndEscReturnTheFocus() {
        ProgramFixture p({.shown = true});
        TfrmMain* m = p.Main();
        m->Edit1->setFocus();
        QTRY_VERIFY(m->Edit1->hasFocus());
        QTest::keyClick(m->Edit1, Qt::Key_F10);
        QTRY_VERIFY(m->mnuFile->isVisible());
        QTest::keyClick(m->mnuFile, Qt::Key_Escape);
        QTRY_VERIFY(!m->mnuFile->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m->Edit1));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QCOMPARE(m->Edit1->text(), QStringLiteral("x"));
    }

    void tooltipsSayWhatAndWhichKeys_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("keys");
        QTest::newRow("open: access key and Ctrl+O") << "btnOpenFile"
                                                     << "(Alt+O, Ctrl+O)";
        QTest::newRow("double spaces") << "btnClearDouble"
                                       << "(Alt+D)";
        QTest::newRow("group") << "btnGroup"
                               << "(Alt+G)";
        QTest::newRow("translate") << "btnTranslate"
                                   << "(Alt+T)";
        QTest::newRow("clear text") << "btnClearText"
                                    << "(Alt+C)";
        QTest::newRow("save: access key and Ctrl+S") << "btnSaveText"
                                                     << "(Alt+S, Ctrl+S)";
        QTest::newRow("add translation") << "btnAddTranslation"
                                         << "(Alt+D)";
        QTest::newRow("copy") << "btnCopy"
                              << "(Alt+C)";
        QTest::newRow("remove: no key") << "btnRemove"
                                        << "";
        QTest::newRow("clear default: no key") << "btnClear"
                                               << "";
    }
    void tooltipsSayWhatAndWhichKeys() {
        QFETCH(QString, button);
        QFETCH(QString, keys);
        ProgramFixture p({.shown = true});
        auto* b = p.Main()->findChild<QAbstractButton*>(button);
        QVERIFY(b);
        const QString tip = b->toolTip();
        QVERIFY2(tip.size() > 20, qPrintable(tip));
        if (keys.isEmpty())
            QVERIFY2(!tip.contains('('), qPrintable(tip));
        else
            QVERIFY2(tip.endsWith(" " + keys), qPrintable(tip));
    }

    // --- Colours ---

    // Whatever the system palette, every text stands on a surface it can be read on,
    // and the colours the layout fixes keep their values.
    void coloursStayReadable_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light system palette") << false;
        QTest::newRow("dark system palette") << true;
    }
    void coloursStayReadable() {
        QFETCH(bool, dark);
        const QPalette system = QApplication::palette();
        if (dark) QApplication::setPalette(DarkPalette());
        {
            ProgramFixture p({.shown = true});
            QStringList unreadable;
            auto check = [&](QWidget* w, QPalette::ColorRole back, QPalette::ColorRole text) {
                for (auto group : {QPalette::Active, QPalette::Inactive}) {
                    const QPalette& pal = w->palette();
                    const double ratio = Contrast(pal.color(group, back), pal.color(group, text));
                    if (ratio < 3.0)
                        unreadable << QString("%1 (%2): %3 on %4, %5:1")
                                          .arg(w->objectName(), w->metaObject()->className())
                                          .arg(pal.color(group, text).name(),
                                               pal.color(group, back).name())
                                          .arg(ratio, 0, 'f', 2);
                }
            };
            for (QWidget* top : {static_cast<QWidget*>(p.Main()), static_cast<QWidget*>(frmAuto),
                                 static_cast<QWidget*>(frmFlexion)}) {
                QList<QWidget*> all = top->findChildren<QWidget*>();
                all << top;
                for (QWidget* w : all) {
                    check(w, QPalette::Window, QPalette::WindowText);
                    check(w, QPalette::Base, QPalette::Text);
                    check(w, QPalette::Button, QPalette::ButtonText);
                    // The menu bar and flat tool buttons draw their captions on the window.
                    auto* tool = qobject_cast<QToolButton*>(w);
                    if (qobject_cast<QMenuBar*>(w) || (tool && tool->autoRaise()))
                        check(w, QPalette::Window, QPalette::ButtonText);
                }
            }
            QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join('\n')));

            const auto color = [](QWidget* w, QPalette::ColorRole role) {
                return w->palette().color(QPalette::Active, role);
            };
            QCOMPARE(color(p.Main(), QPalette::Window), QColor(229, 229, 229));
            QCOMPARE(color(p.Main(), QPalette::WindowText), QColor(0, 54, 108));
            QCOMPARE(color(p.Main()->memMainTextBox, QPalette::Base), QColor(236, 233, 213));
            QCOMPARE(color(p.Main()->memMainTextBox, QPalette::Text), QColor(0, 64, 128));
            QCOMPARE(color(p.Main()->lbxTranslations, QPalette::Base), QColor(236, 233, 213));
            QCOMPARE(color(p.Main()->Edit1, QPalette::Base), QColor(236, 233, 213));
            QCOMPARE(color(p.Main()->btnCopy, QPalette::Button), QColor(213, 213, 170));
            QCOMPARE(color(p.Main()->btnOpenFile, QPalette::ButtonText), QColor(0, 64, 128));
            QCOMPARE(color(p.Main()->lblWord, QPalette::WindowText), QColor(Qt::red));
            QCOMPARE(color(frmAuto->Button2, QPalette::ButtonText), QColor(0, 64, 128));
            // Colours no layout fixes follow the system.
            const QPalette now = QApplication::palette();
            QCOMPARE(color(frmFlexion, QPalette::Window), now.color(QPalette::Window));
            QCOMPARE(color(frmAuto->ListBox1, QPalette::Base), now.color(QPalette::Base));
        }
        QApplication::setPalette(system);
    }
};

QTEST_MAIN(DesktopWindowTest)
#include "desktop_window_test.moc"

// The inflection generator: the suffix rules as tables, and the dialog driven through
// its real widgets from the "&Inflections..." command.
#include "flexion/flexion_rules.h"
#include "flexion/inflection_dialog.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using Forms = std::vector<std::string>;

namespace {

// Triggers the action and runs whileOpen once the modal dialog it opens is up; a
// dialog still open afterwards (a failed check) is cancelled so the test goes on.
void WithModal(QAction* action, const std::function<void(QWidget*)>& whileOpen) {
    const ModalAnswer dialog(whileOpen);
    action->trigger();
    QVERIFY(dialog.Answered());
}

// A click on the box's indicator, where a real user clicks.
void Toggle(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace

class FlexionTest : public QObject {
    Q_OBJECT
private slots:
    void nominalForms_data() {
        QTest::addColumn<std::string>("word");
        QTest::addColumn<bool>("gender");
        QTest::addColumn<bool>("number");
        QTest::addColumn<Forms>("forms");
        QTest::newRow("plural -s, feminine -a") << std::string("menino") << true << true
                                                << Forms{"menino", "meninos", "menina", "meninas"};
        QTest::newRow("-l takes -is; feminine replaces the last letter blindly")
            << std::string("animal") << true << true
            << Forms{"animal", "animais", "animaa", "animaas"};
        QTest::newRow("-r takes -es")
            << std::string("flor") << false << true << Forms{"flor", "flores"};
        QTest::newRow("gender only")
            << std::string("gato") << true << false << Forms{"gato", "gata"};
        QTest::newRow("word ending in a is its own feminine")
            << std::string("casa") << true << true << Forms{"casa", "casas", "casa", "casas"};
        QTest::newRow("neither box") << std::string("gato") << false << false << Forms{"gato"};
        QTest::newRow("design caption") << std::string("Label1") << true << true
                                        << Forms{"Label1", "Label1s", "Labela", "Labelas"};
        QTest::newRow("inner ls| and rs| replaced, every | dropped")
            << std::string("mals|ars|x|y") << false << true << Forms{"mals|ars|x|y", "maisaresxys"};
        QTest::newRow("empty word has no feminine")
            << std::string() << true << true << Forms{"", "s"};
        QTest::newRow("empty word, gender only") << std::string() << true << false << Forms{""};
    }
    void nominalForms() {
        QFETCH(std::string, word);
        QFETCH(bool, gender);
        QFETCH(bool, number);
        QFETCH(Forms, forms);
        QCOMPARE(NominalForms(word, gender, number), forms);
    }

    void verbalForms_data() {
        QTest::addColumn<std::string>("word");
        QTest::addColumn<Forms>("forms");
        QTest::newRow("-ar") << std::string("falar") << Forms{"falar", "falo",  "fala",  "falamos",
                                                              "falam", "falei", "falou", "falaram"};
        QTest::newRow("-er") << std::string("comer") << Forms{"comer", "como", "come",  "comemos",
                                                              "comem", "comi", "comeu", "comeram"};
        QTest::newRow("-ir") << std::string("partir")
                             << Forms{"partir", "parto", "parte",  "partimos",
                                      "partem", "parti", "partiu", "partiram"};
        QTest::newRow("ser is regular")
            << std::string("ser") << Forms{"ser", "so", "se", "semos", "sem", "si", "seu", "seram"};
        QTest::newRow("upper case matches no class") << std::string("FALAR") << Forms{"FALAR"};
        QTest::newRow("accented word matches no class") << std::string("p\xF4r") << Forms{"p\xF4r"};
        QTest::newRow("empty word") << std::string() << Forms{""};
        QTest::newRow("ar| is tested before er|")
            << std::string("er|ar")
            << Forms{"er|ar", "er|o", "er|a", "er|amos", "er|am", "er|ei", "er|ou", "er|aram"};
    }
    void verbalForms() {
        QFETCH(std::string, word);
        QFETCH(Forms, forms);
        QCOMPARE(VerbalForms(word), forms);
    }

    void dialogCreatedHiddenWithItsDefaults() {
        ProgramFixture p;
        QVERIFY(frmFlexion);
        QVERIFY(frmFlexion->isHidden());
        QCOMPARE(frmFlexion->windowTitle(), QStringLiteral("Flexion"));
        QCOMPARE(frmFlexion->Label1->text(), QStringLiteral("Label1"));
        QVERIFY(frmFlexion->CheckBox1->isChecked());
        QVERIFY(frmFlexion->CheckBox2->isChecked());
        QCOMPARE(frmFlexion->Notebook1->currentWidget(), frmFlexion->Page1);
    }

    // The menu item hands over the picked word; the check boxes rebuild the nominal
    // list; "Generate" shows the marked word and appends, across showings.
    void inflectionsCommandDrivesTheDialog() {
        ProgramFixture p;
        TfrmMain* main = p.Main();
        TfrmFlexion* dialog = frmFlexion;
        QCOMPARE(main->mnuInflections->text(), QStringLiteral("&Inflections..."));
        QCOMPARE(main->mnuInflections->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));

        p.Box()->SetText("falar p\xF4r");
        main->PickWordAtOffset(0);
        WithModal(main->mnuInflections, [&](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(dialog));
            QCOMPARE(dialog->Label1->text(), QStringLiteral("falar"));
            QCOMPARE(RowTexts(dialog->ListBox1), (Forms{"falar", "falares", "falaa", "falaas"}));
            Toggle(dialog->CheckBox2);
            QCOMPARE(RowTexts(dialog->ListBox1), (Forms{"falar", "falaa"}));
            Toggle(dialog->CheckBox2);
            Toggle(dialog->CheckBox1);
            QCOMPARE(RowTexts(dialog->ListBox1), (Forms{"falar", "falares"}));

            dialog->Notebook1->setCurrentWidget(dialog->Page2);
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
            QCOMPARE(dialog->ListBox2->count(), 16);
            QTest::mouseClick(dialog->Button2, Qt::LeftButton);
        });
        QVERIFY(dialog->isHidden());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(p.Messages(), (QStringList{QStringLiteral("falar|"), QStringLiteral("falar|")}));

        // "Gender" stays unchecked; the list is rebuilt for the new word on showing.
        main->PickWordAtOffset(6);
        WithModal(main->mnuInflections, [&](QWidget*) {
            QCOMPARE(RowTexts(dialog->ListBox1), (Forms{"p\xF4r", "p\xF4res"}));
            QTest::mouseClick(dialog->Button1, Qt::LeftButton);
            QTest::mouseClick(dialog->Button3, Qt::LeftButton);
        });
        QCOMPARE(dialog->ListBox2->count(), 17);
        QCOMPARE(dialog->ListBox2->RowText(16), std::string("p\xF4r"));
    }
};

QTEST_MAIN(FlexionTest)
#include "flexion_test.moc"

// Base forms of inflected words: the search strips what the inflection generator adds,
// tested both ways against the generator, and the suggestions for a picked word in
// the status bar and the context menu.
#include "flexion/base_form_rules.h"
#include "flexion/flexion_rules.h"
#include "workbench/workbench_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <algorithm>

using Words = std::vector<std::string>;

namespace {

bool Has(const Words& words, const std::string& w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

// Everything the generator makes of a word, the word itself left out.
Words GeneratedForms(const std::string& base, bool withFeminine) {
    Words forms = NominalForms(base, withFeminine, true);
    const Words verbal = VerbalForms(base);
    forms.insert(forms.end(), verbal.begin() + 1, verbal.end());
    forms.erase(forms.begin());
    return forms;
}

// Opens the context menu after a right press at offset, as the user does; returns it.
QMenu* OpenMenuAt(const Workbench& wb, int offset) {
    const QPoint at = wb.PointAt(offset);
    QTest::mousePress(wb.Box()->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, wb.Box()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(wb.Box()->viewport(), &event);
    return wb.Main()->PopupMenu1;
}

QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (QAction* a : menu->actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

} // namespace

class BaseFormTest : public QObject {
    Q_OBJECT
private slots:
    // Every regular form the generator makes leads back to its base. The feminine is
    // regular for a masculine in -o only (animal -> animaa is not a word).
    void generatedFormsLeadBackToTheirBase_data() {
        QTest::addColumn<std::string>("base");
        for (const char* base : {"menino", "gato", "animal", "flor", "casa", "falar", "comer",
                                 "partir", "ser", "papel"})
            QTest::newRow(base) << std::string(base);
    }
    void generatedFormsLeadBackToTheirBase() {
        QFETCH(std::string, base);
        for (const std::string& form : GeneratedForms(base, base.ends_with("o")))
            QVERIFY2(Has(BaseFormCandidates(form), base), (form + " does not lead back").c_str());
    }

    // The candidates of a word, in table order; and each of them, given to the
    // generator, makes the word again.
    void candidatesAreBasesTheGeneratorInflects_data() {
        QTest::addColumn<std::string>("word");
        QTest::addColumn<Words>("candidates");
        QTest::newRow("plural -is from -l") << std::string("animais") << Words{"animal", "animai"};
        QTest::newRow("plural -es from -r") << std::string("flores") << Words{"flor", "flore"};
        QTest::newRow("feminine plural") << std::string("meninas") << Words{"menina", "menino"};
        QTest::newRow("feminine, or a verb form") << std::string("menina") << Words{"menino", "meninar"};
        QTest::newRow("verb, present") << std::string("falamos") << Words{"falamo", "falar"};
        QTest::newRow("verb, past") << std::string("partiu") << Words{"partir"};
        QTest::newRow("one ending, three classes") << std::string("falo") << Words{"falar", "faler", "falir"};
        QTest::newRow("-s after -l is no plural the generator makes") << std::string("animals") << Words{};
        QTest::newRow("nothing left before the ending") << std::string("o") << Words{};
        QTest::newRow("a word the generator leaves alone") << std::string("lar") << Words{};
    }
    void candidatesAreBasesTheGeneratorInflects() {
        QFETCH(std::string, word);
        QFETCH(Words, candidates);
        QCOMPARE(BaseFormCandidates(word), candidates);
        for (const std::string& c : candidates)
            QVERIFY2(Has(GeneratedForms(c, true), word), c.c_str());
    }

    // A picked word without translations: the known base forms in the status bar and
    // as submenus on top of the context menu, whose items replace the word as a
    // translation item does. A word with translations of its own gets none.
    void suggestionsForAPickedWord() {
        Workbench wb("os meninos falaram", "[falar]=to speak\r\n[falar]=to talk\r\n[menino]=boy\r\n"
                                           "[meninos]=boys\r\n[o]=the\r\n");
        QMenu* menu = OpenMenuAt(wb, 14);
        QCOMPARE(wb.Word(), std::string("falaram"));
        QCOMPARE(wb.Main()->StatusHint->text(), QStringLiteral("Base form falar: to speak, to talk"));
        QCOMPARE(Captions(menu), (QStringList{"Base form falar", "-", "Add new translation",
                                              "Translate all as..."}));
        menu->hide();
        QMenu* falar = menu->actions().constFirst()->menu();
        QVERIFY(falar);
        QCOMPARE(Captions(falar), (QStringList{"to speak", "to talk"}));
        falar->actions().at(1)->trigger();
        QCOMPARE(wb.Box()->Text(), std::string("os meninos |to_talk|"));
        QCOMPARE(wb.Box()->SelStart(), 11);
        QCOMPARE(wb.Box()->SelLength(), 0);

        OpenMenuAt(wb, 5)->hide();
        QCOMPARE(wb.Word(), std::string("meninos"));
        QCOMPARE(wb.Main()->StatusHint->text(), QString());
        QCOMPARE(Captions(menu), (QStringList{"boys", "-", "Add new translation", "Translate all as..."}));

        OpenMenuAt(wb, 1)->hide(); // "os": the plural of o, which has a translation
        QCOMPARE(wb.Main()->StatusHint->text(), QStringLiteral("Base form o: the"));
        QCOMPARE(Captions(menu), (QStringList{"Base form o", "-", "Add new translation",
                                              "Translate all as..."}));
    }
};

QTEST_MAIN(BaseFormTest)
#include "base_form_test.moc"

// The Windows-1252 boundary and the loading rules of the Hunspell morphology, on small
// dictionaries made here: words cross into the dictionary's character set and back,
// a word Windows-1252 cannot write is dropped, a prefix stays on the base form, and a
// dictionary that cannot be used is left out.
#include "common/files.h"
#include "dictionary/cp1252_words.h"
#include "dictionary/grammar_label.h"
#include "dictionary/hunspell_charset.h"
#include "dictionary/hunspell_morphology.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

std::vector<std::string> Labels(const std::vector<BaseForm>& forms) {
    std::vector<std::string> labels;
    for (const BaseForm& f : forms) labels.push_back(GrammarLabel(f.word, {f.grammar}));
    return labels;
}

} // namespace

class HunspellMorphologyTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // A dictionary of that name; its files hold the text given as UTF-8, written in
    // the character set of its SET line.
    HunspellDictionaryFiles Dictionary(const char* name, const char* set, const char* affix,
                                       const char* words) {
        const auto encoded = [&](const char* utf8) {
            const std::string cp1252 = W(QString::fromUtf8(utf8));
            return std::string(set) == "UTF-8" ? std::string(utf8)
                                               : *HunspellCharset::Named(set)->FromCp1252(cp1252);
        };
        const std::string base = dir_.filePath(name).toStdString();
        WriteFileAtomic(base + ".aff", "SET " + std::string(set) + "\n" + encoded(affix));
        WriteFileAtomic(base + ".dic", encoded(words));
        return {name, base + ".aff", base + ".dic"};
    }

    std::unique_ptr<HunspellMorphology> utf8_, latin1_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        utf8_ = HunspellMorphology::Load({Dictionary(
            "utf8", "UTF-8",
            "PFX D Y 1\nPFX D 0 des . PFSEM=not+\n"
            "PFX H Y 1\nPFX H h des h PFSEM=not+\n"
            "SFX S Y 2\nSFX S ão ões ão +N=p\nSFX S 0 s [^o] +N=p\n",
            "7\ncanção/S\t[CAT=nc,G=f,N=s]\nfazer/D\t[CAT=v,T=inf]\nhumano/H\t[CAT=adj]\n"
            "fiz\t[$fazer$CAT=v,T=inf$P=1,N=s,T=pp]\nfiz\t[$főz$CAT=v,T=inf]\n"
            "Lisboa\t[CAT=np]\nőz/S\n")});
        latin1_ = HunspellMorphology::Load(
            {Dictionary("latin1", "ISO8859-1", "SFX S Y 1\nSFX S ão ões ão\n", "1\ncanção/S\n")});
        QVERIFY(utf8_ && latin1_);
    }

    void baseFormsCrossTheBoundary_data() {
        QTest::addColumn<bool>("latin1");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("labels");
        const auto row = [](const char* name, bool latin1, const char* word, QStringList labels) {
            QTest::newRow(name) << latin1 << QString::fromUtf8(word) << labels;
        };
        row("accented, from UTF-8", false, "canções",
            {QString::fromUtf8("canção — noun, feminine; this form: plural")});
        row("accented, from ISO 8859-1", true, "canções", {QString::fromUtf8("canção")});
        row("a base form Windows-1252 cannot write is dropped", false, "fiz",
            {QString::fromUtf8("fazer — verb, 1st person singular, preterite")});
        row("a prefix stays on the base form", false, "desfazer",
            {QString::fromUtf8("desfazer — verb")});
        row("a prefix that changed the word is left out", false, "desumano", {});
        row("a proper noun asked in lower case", false, "lisboa",
            {QString::fromUtf8("lisboa — proper noun")});
    }
    void baseFormsCrossTheBoundary() {
        QFETCH(bool, latin1);
        QFETCH(QString, word);
        QFETCH(QStringList, labels);
        QCOMPARE(Q(Labels((latin1 ? latin1_ : utf8_)->BaseForms(W(word)))), labels);
    }

    void knows() {
        QVERIFY(utf8_->Knows(W("canções")));
        QVERIFY(utf8_->Knows(W("desumano"))); // spelled right, though without a base form
        QVERIFY(latin1_->Knows(W("canções")));
        QVERIFY(!latin1_->Knows(W("€uro"))); // no place in ISO 8859-1: unknown, not an error
    }

    void unusableDictionariesAreLeftOut() {
        const HunspellDictionaryFiles koi8 = Dictionary("koi8", "KOI8-R", "", "1\nslovo\n");
        const HunspellDictionaryFiles missing{"missing", dir_.filePath("missing.aff").toStdString(),
                                              dir_.filePath("missing.dic").toStdString()};
        const HunspellDictionaryFiles usable = Dictionary("usable", "UTF-8", "", "1\ngato\n");
        QVERIFY(!HunspellMorphology::Load({}));
        QVERIFY(!HunspellMorphology::Load({koi8, missing}));
        const auto loaded = HunspellMorphology::Load({koi8, missing, usable});
        QVERIFY(loaded);
        QCOMPARE(loaded->DictionaryNames(), std::vector<std::string>{"usable"});
        QVERIFY(loaded->Knows("gato"));
    }

    // The character sets on their own: every Windows-1252 character has its place in
    // UTF-8; ISO 8859-1 and -15 lack some, and differ in eight places.
    void conversions_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QByteArray>("cp1252");
        QTest::addColumn<QByteArray>("encoded"); // empty: no place for it
        QTest::newRow("UTF-8 accented")
            << "UTF-8" << QByteArray("a\xE7\xE3o") << QByteArray("a\xC3\xA7\xC3\xA3o");
        QTest::newRow("UTF-8 euro") << "UTF-8" << QByteArray("\x80") << QByteArray("\xE2\x82\xAC");
        QTest::newRow("Latin-1 accented")
            << "ISO8859-1" << QByteArray("a\xE7\xE3o") << QByteArray("a\xE7\xE3o");
        QTest::newRow("Latin-1 has no euro") << "ISO8859-1" << QByteArray("\x80") << QByteArray();
        QTest::newRow("Latin-9 euro") << "iso-8859-15" << QByteArray("\x80") << QByteArray("\xA4");
        QTest::newRow("Latin-9 oe") << "ISO8859-15" << QByteArray("\x9C") << QByteArray("\xBD");
        QTest::newRow("Latin-9 has no currency sign")
            << "ISO8859-15" << QByteArray("\xA4") << QByteArray();
    }
    void conversions() {
        QFETCH(QString, set);
        QFETCH(QByteArray, cp1252);
        QFETCH(QByteArray, encoded);
        const HunspellCharset charset = HunspellCharset::Named(set.toStdString()).value();
        const std::optional<std::string> there = charset.FromCp1252(cp1252.toStdString());
        QCOMPARE(there.has_value(), !encoded.isEmpty());
        if (!there) return;
        QCOMPARE(QByteArray::fromStdString(*there), encoded);
        QCOMPARE(charset.ToCp1252(*there), std::optional(cp1252.toStdString()));
    }

    void everyByteRoundTripsThroughUtf8() {
        std::string all;
        for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
        const HunspellCharset utf8 = HunspellCharset::Named("UTF-8").value();
        QCOMPARE(utf8.ToCp1252(utf8.FromCp1252(all).value()), std::optional(all));
    }

    void whatWindows1252CannotHold() {
        const HunspellCharset utf8 = HunspellCharset::Named("utf-8").value();
        QCOMPARE(utf8.ToCp1252("f\xC5\x91z"), std::nullopt); // főz
        QCOMPARE(utf8.ToCp1252Shown("f\xC5\x91z"), std::string("f?z"));
        QCOMPARE(utf8.ToCp1252("a\xC3"), std::nullopt); // cut off inside a character
        QVERIFY(!HunspellCharset::Named("KOI8-R"));
    }
};

QTEST_APPLESS_MAIN(HunspellMorphologyTest)
#include "hunspell_morphology_test.moc"

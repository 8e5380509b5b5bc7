// Which Hunspell dictionaries are there and which the user chose: the files of a
// folder, their languages in words, and the choice kept in "appconfig.ini".
#include "common/files.h"
#include "data/config_names.h"
#include "dictionary/hunspell_choice.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList Names(const std::vector<HunspellDictionaryFiles>& dictionaries) {
    QStringList names;
    for (const auto& d : dictionaries) names << QString::fromStdString(d.name);
    return names;
}

QStringList Names(const std::vector<std::string>& names) {
    QStringList out;
    for (const std::string& n : names) out << QString::fromStdString(n);
    return out;
}

} // namespace

class HunspellChoiceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::vector<HunspellDictionaryFiles> installed_;

private slots:
    void initTestCase() {
        for (const char* file : {"pt_PT.aff", "pt_PT.dic", "en_US.dic", "en_US.aff", "pt_BR.aff",
                                 "pt_BR.dic", "de_DE.aff", "hyph_pt_PT.dic", "th_pt_PT.dat"})
            WriteFileAtomic(dir_.filePath(file).toStdString(), "");
        QVERIFY(QDir(dir_.path()).mkdir("fr_FR.aff")); // a folder, not a dictionary
        WriteFileAtomic(dir_.filePath("fr_FR.dic").toStdString(), "");
        installed_ = InstalledHunspellDictionaries(dir_.path().toStdString());
    }

    void installedAreAffixAndWordFilePairs() {
        QCOMPARE(Names(installed_), (QStringList{"en_US", "pt_BR", "pt_PT"}));
        const HunspellDictionaryFiles& ptPT = installed_.back();
        QCOMPARE(QString::fromStdString(ptPT.affixFile), dir_.filePath("pt_PT.aff"));
        QCOMPARE(QString::fromStdString(ptPT.wordFile), dir_.filePath("pt_PT.dic"));
        QVERIFY(InstalledHunspellDictionaries(dir_.filePath("missing").toStdString()).empty());
    }

    void languageNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("words");
        QTest::newRow("Portugal") << "pt_PT"
                                  << "Portuguese (Portugal)";
        QTest::newRow("Brazil") << "pt_BR"
                                << "Portuguese (Brazil)";
        QTest::newRow("a hyphen") << "en-GB"
                                  << "English (United Kingdom)";
        QTest::newRow("no region") << "la"
                                   << "Latin";
        QTest::newRow("a region without a name here") << "en_JM"
                                                      << "English (JM)";
        QTest::newRow("a language without a name here") << "xx_YY"
                                                        << "xx_YY";
        QTest::newRow("a variant") << "de_DE_frami"
                                   << "de_DE_frami";
    }
    void languageNames() {
        QFETCH(QString, name);
        QFETCH(QString, words);
        QCOMPARE(QString::fromStdString(HunspellLanguageName(name.toStdString())), words);
    }

    // Without a choice stored, pt_PT then pt_BR, where installed.
    void theChoiceStoredOrTheDefault_data() {
        QTest::addColumn<QByteArray>("appConfig");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("usable");
        QTest::newRow("none stored")
            << QByteArray("[settings]\r\nlanguage=eng\r\n") << QStringList{"pt_PT", "pt_BR"}
            << QStringList{"pt_PT", "pt_BR"};
        QTest::newRow("the user's order, trimmed, each once")
            << QByteArray("[morphology]\r\nhunspell= pt_BR , en_US,pt_BR\r\n")
            << QStringList{"pt_BR", "en_US"} << QStringList{"pt_BR", "en_US"};
        QTest::newRow("a chosen dictionary no longer installed")
            << QByteArray("[morphology]\r\nhunspell=de_DE,pt_PT\r\n")
            << QStringList{"de_DE", "pt_PT"} << QStringList{"pt_PT"};
        QTest::newRow("none chosen")
            << QByteArray("[morphology]\r\nhunspell=none\r\n") << QStringList{} << QStringList{};
    }
    void theChoiceStoredOrTheDefault() {
        QFETCH(QByteArray, appConfig);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, usable);
        const IniFile ini = IniFile::FromBytes(appConfig.toStdString());
        QCOMPARE(Names(ChosenHunspellNames(ini)), chosen);
        QCOMPARE(Names(ChosenHunspellDictionaries(ini, installed_)), usable);
    }

    void theDefaultNeedsItsDictionariesInstalled() {
        QVERIFY(ChosenHunspellDictionaries(IniFile::FromBytes(""), {installed_.front()}).empty());
    }

    // A section of its own: the other sections and keys stay as they were.
    void writingTheChoice() {
        IniFile ini = IniFile::FromBytes("[settings]\r\nlanguage=por\r\n");
        WriteChosenHunspellNames(ini, {"pt_BR", "pt_PT"});
        QCOMPARE(QByteArray::fromStdString(ini.ToBytes()),
                 QByteArray(
                     "[settings]\r\nlanguage=por\r\n\r\n[morphology]\r\nhunspell=pt_BR,pt_PT\r\n"));
        QCOMPARE(Names(ChosenHunspellNames(ini)), (QStringList{"pt_BR", "pt_PT"}));
        WriteChosenHunspellNames(ini, {});
        QCOMPARE(ini.ReadString(kMorphologySection, kHunspellDictionariesKey, ""),
                 std::string(kNoHunspellDictionaries));
        QVERIFY(ChosenHunspellNames(ini).empty());
    }
};

QTEST_APPLESS_MAIN(HunspellChoiceTest)
#include "hunspell_choice_test.moc"

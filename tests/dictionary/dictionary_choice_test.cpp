// Which dictionaries there are and which the user chose: the dictionaries found in
// folders with their names and languages, and the choice kept in "appconfig.ini" in a
// section of its own, with the installed Portuguese dictionaries as the default.
#include "dictd_files.h"

#include "common/files.h"
#include "data/ini_file.h"
#include "dictionary/dictionary_choice.h"

#include <QTemporaryDir>
#include <QTest>

using Choice = std::vector<DictionaryChoice>;

namespace {

dictd_files::Dictionary Named(const std::string& name) {
    return dictd_files::Make(
        {{"00databaseshort", "00-database-short\n    " + name + "\n"}, {"casa", "casa\nhouse\n"}});
}

std::vector<DictionaryInfo> Available(const std::string& folder) {
    return FindDictionaries({folder});
}

} // namespace

class DictionaryChoiceTest : public QObject {
    Q_OBJECT
private slots:
    // A folder's dictionaries, by file name, named by their own name entry or else by
    // their file name; an index without definitions is no dictionary.
    void findsDictionaries() {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        dictd_files::WriteDictionary(folder, "freedict-por-eng", Named("Portuguese-English"));
        dictd_files::WriteDictionary(folder, "my words", dictd_files::Make({{"a", "a\nb\n"}}),
                                     false);
        dictd_files::Write(folder + "/lonely.index", "a\tA\tB\n");
        const std::vector<DictionaryInfo> found = FindDictionaries({folder + "/missing", folder});
        QCOMPARE(found.size(), std::size_t(2));
        QCOMPARE(found[0].indexPath, folder + "/freedict-por-eng.index");
        QCOMPARE(found[0].nameUtf8, std::string("Portuguese-English"));
        QCOMPARE(found[0].sourceLanguage + ">" + found[0].targetLanguage, std::string("por>eng"));
        const DictionaryLanguages reversed = LanguagesOf(found[0], true);
        QCOMPARE(reversed.from + ">" + reversed.to, std::string("eng>por"));
        QCOMPARE(found[1].nameUtf8, std::string("my words"));
        QCOMPARE(found[1].sourceLanguage, std::string());
    }

    // Without a choice of their own, users get Portuguese-English, then
    // English-Portuguese reversed, those of them installed; nothing when neither is.
    void defaultChoice_data() {
        QTest::addColumn<bool>("porEng");
        QTest::addColumn<bool>("engPor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << true << true
                              << "normal freedict-por-eng, reverse freedict-eng-por";
        QTest::newRow("English-Portuguese only") << false << true << "reverse freedict-eng-por";
        QTest::newRow("none") << false << false << "";
    }
    void defaultChoice() {
        QFETCH(bool, porEng);
        QFETCH(bool, engPor);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        if (engPor) dictd_files::WriteDictionary(folder, "freedict-eng-por", Named("EP"));
        if (porEng) dictd_files::WriteDictionary(folder, "freedict-por-eng", Named("PE"));
        dictd_files::WriteDictionary(folder, "freedict-deu-eng", Named("DE"));
        IniFile config = IniFile::FromBytes("[settings]\r\nlanguage=eng\r\n");
        QStringList got;
        for (const DictionaryChoice& c : ReadDictionaryChoice(config, Available(folder)))
            got << QString(c.reverse ? "reverse " : "normal ") +
                       QString::fromStdString(c.indexPath).section('/', -1).section('.', 0, 0);
        QCOMPARE(got.join(", "), expected);
    }

    // The choice is kept in order, with its directions and paths with spaces, in a
    // section of its own; the other sections stay byte for byte; a choice of none is
    // kept as such rather than falling back to the default.
    void choiceRoundTrip() {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        dictd_files::WriteDictionary(folder, "freedict-por-eng", Named("PE"));
        const std::string path = folder + "/appconfig.ini";
        const std::string before =
            "[settings]\r\nlanguage=eng\r\n\r\n[eng]\r\nSTR_NEW_TRANSLATION=New Translation\r\n";
        WriteFileAtomic(path, before);
        IniFile config(path);
        const Choice three{{"/usr/share/dictd/freedict-eng-por.index", true},
                           {"/home/ana/My Dictionaries/gírias.index", false},
                           {folder + "/freedict-por-eng.index", false}};
        WriteDictionaryChoice(config, three);
        QCOMPARE(ReadDictionaryChoice(IniFile(path), Available(folder)), three);
        const std::string written = ReadWholeFile(path);
        QVERIFY2(written.starts_with(before + "\r\n[dictionaries]\r\n"), written.c_str());

        WriteDictionaryChoice(config, Choice{three[1]});
        QCOMPARE(ReadDictionaryChoice(IniFile(path), Available(folder)), Choice{three[1]});
        QCOMPARE(config.ReadString("dictionaries", "dictionary2", ""), std::string());

        WriteDictionaryChoice(config, Choice{});
        QCOMPARE(ReadDictionaryChoice(IniFile(path), Available(folder)), Choice{});
    }

    // Values the file cannot hold are not written; values that make no sense are skipped.
    void oddValues() {
        IniFile config = IniFile::FromBytes(
            "[dictionaries]\r\ndictionary1=sideways /a.index\r\ndictionary2=reverse /b c.index\r\n"
            "dictionary3=normal /b c.index\r\ndictionary4=reverse /b c.index\r\n");
        QCOMPARE(ReadDictionaryChoice(config, {}),
                 (Choice{{"/b c.index", true}, {"/b c.index", false}}));
        WriteDictionaryChoice(config, Choice{{"/x.index ", false}, {"/y\n.index", false}});
        QCOMPARE(ReadDictionaryChoice(config, {}), Choice{});
    }
};

QTEST_APPLESS_MAIN(DictionaryChoiceTest)
#include "dictionary_choice_test.moc"

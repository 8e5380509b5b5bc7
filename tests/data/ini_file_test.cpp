// The INI file object: parsing, matching, write-through saving.
#include "common/files.h"
#include "data/ini_file.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class IniFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::string Path(const char* name = "t.ini") { return dir_.filePath(name).toStdString(); }
    IniFile WithContent(const QByteArray& bytes) {
        WriteFileAtomic(Path(), bytes.toStdString());
        return IniFile(Path());
    }

private slots:
    void missingFileIsCreatedEmptyAtOnce() {
        const std::string path = Path("new.ini");
        IniFile ini(path);
        QVERIFY(FileExists(path));
        QCOMPARE(ReadWholeFile(path), std::string());
        QCOMPARE(ini.ReadString("settings", "language", "eng"), std::string("eng"));
    }

    void parseAndSave_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("blank lines and spaces normalised")
            << QByteArray("\n  [a]  \n\n k = v \n[b]\nx=1")
            << QByteArray("[a]\r\nk=v\r\n\r\n[b]\r\nx=1\r\n");
        QTest::newRow("comments keep their places")
            << QByteArray("; top\n[a]\n; inside\nk=v\n;last\n[b]\n")
            << QByteArray("; top\r\n[a]\r\n; inside\r\nk=v\r\n;last\r\n\r\n[b]\r\n");
        QTest::newRow("lines before the first section are dropped")
            << QByteArray("stray=1\nnoise\n[a]\nk=v\n") << QByteArray("[a]\r\nk=v\r\n");
        QTest::newRow("quoted values keep their quotes")
            << QByteArray("[a]\nk=\"  v \"\nq=\"\nr=\"x")
            << QByteArray("[a]\r\nk=\"  v \"\r\nq=\"\r\nr=\"x\r\n");
        QTest::newRow("a line without = keeps its text")
            << QByteArray("[a]\nloose text\n") << QByteArray("[a]\r\n=loose text\r\n");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
    }
    void parseAndSave() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        QCOMPARE(QByteArray::fromStdString(WithContent(file).ToBytes()), saved);
    }

    void reading_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("exact") << QByteArray("words") << QByteArray("the") << QByteArray("o");
        QTest::newRow("ASCII case folded")
            << QByteArray("WORDS") << QByteArray("THE") << QByteArray("o");
        QTest::newRow("accents are not folded")
            << QByteArray("words") << QByteArray("\xC9lan") << QByteArray("default");
        QTest::newRow("accented key found as stored")
            << QByteArray("words") << QByteArray("\xE9lan") << QByteArray("elan");
        QTest::newRow("first of two keys")
            << QByteArray("words") << QByteArray("casa") << QByteArray("house");
        QTest::newRow("first of two sections")
            << QByteArray("second") << QByteArray("k") << QByteArray("1");
        QTest::newRow("stored empty value")
            << QByteArray("words") << QByteArray("empty") << QByteArray("");
        QTest::newRow("empty key")
            << QByteArray("words") << QByteArray("") << QByteArray("default");
        QTest::newRow("empty section")
            << QByteArray("") << QByteArray("the") << QByteArray("default");
        QTest::newRow("key not trimmed")
            << QByteArray("words") << QByteArray(" the") << QByteArray("default");
        QTest::newRow("missing section")
            << QByteArray("none") << QByteArray("the") << QByteArray("default");
    }
    void reading() {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        IniFile ini = WithContent("[words]\nthe=o\n\xE9lan=elan\ncasa=house\nCASA=home\nempty=\n"
                                  "[second]\nk=1\n[SECOND]\nk=2\n");
        QCOMPARE(QByteArray::fromStdString(
                     ini.ReadString(section.toStdString(), key.toStdString(), "default")),
                 expected);
    }

    void writingThroughToTheFile() {
        IniFile ini = WithContent("[settings]\nlanguage=eng\n");
        ini.WriteString("eng", "STR_NEW_TRANSLATION", "New Translation");
        ini.WriteString("Settings", "LANGUAGE", "por"); // replaces, keeps the stored name
        ini.WriteString("settings", "extra", "  spaced  ");
        ini.WriteInteger("selected", "17", 2);
        ini.WriteInteger("selected", "18", -1);
        const std::string expected = "[settings]\r\nlanguage=por\r\nextra=spaced\r\n\r\n"
                                     "[eng]\r\nSTR_NEW_TRANSLATION=New Translation\r\n\r\n"
                                     "[selected]\r\n17=2\r\n18=-1\r\n";
        QCOMPARE(ReadWholeFile(Path()), expected);
        QCOMPARE(ini.ReadString("settings", "extra", ""), std::string("spaced")); // re-parsed
        ini.WriteString("q", "k", "\"quoted\"");
        QCOMPARE(ini.ReadString("q", "k", ""), std::string("quoted"));
    }

    void emptyValueRemovesTheKey() {
        IniFile ini = WithContent("[defaults]\ncasa=home\n");
        ini.WriteString("defaults", "CASA", "");
        QCOMPARE(ReadWholeFile(Path()), std::string("[defaults]\r\n")); // the section stays
        QCOMPARE(ini.ReadString("defaults", "casa", "none"), std::string("none"));
        WriteFileAtomic(Path(), "[a]\n\n\nk=v\n"); // changed by another program
        ini.WriteString("missing", "k", "");       // no section created, but saved
        QCOMPARE(ReadWholeFile(Path()), std::string("[a]\r\nk=v\r\n")); // their change is kept
    }

    void writesThatChangeNothing_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("empty section") << QByteArray("") << QByteArray("k");
        QTest::newRow("comment-like section") << QByteArray(";s") << QByteArray("k");
        QTest::newRow("section with a line break")
            << QByteArray("s\n[settings]") << QByteArray("k");
        QTest::newRow("section with CR") << QByteArray("s\r") << QByteArray("k");
        QTest::newRow("empty key") << QByteArray("s") << QByteArray("");
        QTest::newRow("key with =") << QByteArray("s") << QByteArray("a=b");
        QTest::newRow("key with line break") << QByteArray("s") << QByteArray("a\nb");
        QTest::newRow("key with CR") << QByteArray("s") << QByteArray("a\rb");
        QTest::newRow("comment key") << QByteArray("s") << QByteArray(";a");
        QTest::newRow("section-like key") << QByteArray("s") << QByteArray("[a]");
        QTest::newRow("leading blank") << QByteArray("s") << QByteArray(" a");
        QTest::newRow("trailing blank") << QByteArray("s") << QByteArray("a ");
    }
    void writesThatChangeNothing() {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        const std::string original = "[s]\n\n  k=v\n";
        WriteFileAtomic(Path(), original);
        IniFile ini(Path());
        ini.WriteString(section.toStdString(), key.toStdString(), "value");
        QCOMPARE(ReadWholeFile(Path()), original); // untouched, not even rewritten
        QCOMPARE(ini.ReadString(section.toStdString(), key.toStdString(), "default"),
                 std::string("default"));
    }

    // A value stays on its line, whatever the caller passes: no value can start a
    // section or an entry of its own.
    void valueLineBreaksBecomeSpaces_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("injected section") << QByteArray("x\r\n[settings]\r\nlanguage=evil")
                                          << QByteArray("x [settings] language=evil");
        QTest::newRow("LF") << QByteArray("a\nb") << QByteArray("a b");
        QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("a b");
        QTest::newRow("blank line") << QByteArray("a\r\n\r\nb") << QByteArray("a  b");
        QTest::newRow("only a line break") << QByteArray("\r\n") << QByteArray("");
    }
    void valueLineBreaksBecomeSpaces() {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, stored);
        IniFile ini = WithContent("[settings]\nlanguage=eng\n");
        ini.WriteString("eng", "STR_NEW_TRANSLATION", value.toStdString());
        QCOMPARE(QByteArray::fromStdString(ini.ReadString("eng", "STR_NEW_TRANSLATION", "")),
                 stored);
        const IniFile fresh(Path());
        QCOMPARE(fresh.ReadString("settings", "language", ""), std::string("eng"));
        QCOMPARE(QByteArray::fromStdString(fresh.ReadString("eng", "STR_NEW_TRANSLATION", "")),
                 stored);
    }

    // A value whose meaning needs its quotes keeps them through writes of other keys;
    // a value written by the program is written as given.
    void quotedValueSurvivesOtherWrites() {
        IniFile ini = WithContent("[a]\nk=\" v \"\n");
        ini.WriteString("a", "j", "1");
        QCOMPARE(ini.ReadString("a", "k", ""), std::string(" v "));
        QCOMPARE(ReadWholeFile(Path()), std::string("[a]\r\nk=\" v \"\r\nj=1\r\n"));
        ini.WriteString("a", "k", " w ");
        QCOMPARE(ini.ReadString("a", "k", ""), std::string("w"));
        QCOMPARE(ReadWholeFile(Path()), std::string("[a]\r\nk= w \r\nj=1\r\n"));
    }

    // Another program's change to the file is read before the next write, so the write
    // keeps it; ReloadIfChanged reads it at once.
    void outsideChangesAreKept() {
        IniFile ini = WithContent("[alwaystranslate]\ncasa=house\n");
        QVERIFY(!ini.ReloadIfChanged());
        WriteFileAtomic(Path(), "[alwaystranslate]\ncasa=home\ncao=dog\n");
        ini.WriteString("defaults", "gato", "cat");
        QCOMPARE(ReadWholeFile(Path()),
                 std::string("[alwaystranslate]\r\ncasa=home\r\ncao=dog\r\n\r\n"
                             "[defaults]\r\ngato=cat\r\n"));
        WriteFileAtomic(Path(), "[alwaystranslate]\ncasa=lar\n");
        QVERIFY(ini.ReloadIfChanged());
        QCOMPARE(ini.ReadString("alwaystranslate", "casa", ""), std::string("lar"));
        QVERIFY(!ini.ReloadIfChanged());
    }

    void manySectionsLoadAndSave() {
        std::string file;
        for (int i = 0; i < 100000; ++i)
            file += "[s" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
        IniFile ini = WithContent(QByteArray::fromStdString(file));
        QCOMPARE(ini.ReadString("s99999", "k", ""), std::string("99999"));
        ini.WriteString("s0", "k", "changed");
        QCOMPARE(IniFile(Path()).ReadString("s0", "k", ""), std::string("changed"));
        QCOMPARE(IniFile(Path()).ReadString("S54321", "K", ""), std::string("54321"));
    }

    void failedSaveKeepsTheChangeInMemory() {
        IniFile ini = WithContent("[a]\nk=1\n");
        QFile::remove(QString::fromStdString(Path()));
        QDir().mkdir(QString::fromStdString(Path())); // the file's place is taken by a folder
        QVERIFY_THROWS_EXCEPTION(FileError, ini.WriteString("a", "k", "2"));
        QCOMPARE(ini.ReadString("a", "k", ""), std::string("2"));
        QDir().rmdir(QString::fromStdString(Path()));
        ini.WriteString("a", "j", "3"); // the next save writes everything
        QCOMPARE(ReadWholeFile(Path()), std::string("[a]\r\nk=2\r\nj=3\r\n"));
    }

    void unreadableFileIsNeverOverwritten() {
        QTemporaryDir d;
        ::chmod(d.path().toLocal8Bit().constData(), 0777);
        const std::string path = d.filePath("appconfig.ini").toStdString();
        WriteFileAtomic(path, "[settings]\r\nlanguage=por\r\n");
        ::chmod(path.c_str(), 0200);
        {
            AsUnprivilegedUser user;
            QVERIFY_THROWS_EXCEPTION(FileError, IniFile{path});
            IniFile ini(path, IniFile::NotOpened{});
            QCOMPARE(ini.ReadString("settings", "language", "eng"), std::string("eng"));
            QVERIFY_THROWS_EXCEPTION(FileError, ini.WriteString("settings", "language", "eng"));
        }
        ::chmod(path.c_str(), 0600);
        QCOMPARE(ReadWholeFile(path), std::string("[settings]\r\nlanguage=por\r\n"));
    }
};

QTEST_APPLESS_MAIN(IniFileTest)
#include "ini_file_test.moc"

// The source of the text: the default text's copy, kept when a pass starts on a text
// that does not carry it on; an opened file's as it is on disk, kept for the session.
#include "common/files.h"
#include "parallel/source_keeper.h"
#include "support/latin1.h"

#include <QTemporaryDir>
#include <QtTest>
#include <string>

using namespace std::string_literals;

namespace {

class Folder {
public:
    std::string Path(const std::string& name) const {
        return dir_.path().toStdString() + "/" + name;
    }
    std::string Copy() const { return Path("defaulttext.txt.original"); }
    void Write(const std::string& name, const std::string& bytes) const {
        WriteFileAtomic(Path(name), bytes);
    }
    std::string Read(const std::string& name) const { return ReadWholeFile(Path(name)); }

private:
    QTemporaryDir dir_;
};

std::string SourceText(SourceKeeper& keeper, const std::string& file, const std::string& text) {
    const SourceKeeper::Source* source = keeper.For(file, text);
    return source ? source->text : "<none>";
}

} // namespace

class SourceKeeperTest : public QObject {
    Q_OBJECT
private slots:
    void copyFormat_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<bool>("ours");
        QTest::addColumn<std::string>("origin");
        QTest::addColumn<std::string>("text");
        QTest::newRow("the default text's")
            << "Tarvenor source copy\r\norigin=\r\n\r\nOl\xE1\r\nmundo"s << true << ""s
            << "Ol\xE1\r\nmundo"s;
        QTest::newRow("an opened file's")
            << "Tarvenor source copy\r\norigin=/tmp/a b.txt\r\n\r\n"s << true << "/tmp/a b.txt"s
            << ""s;
        QTest::newRow("written with LF")
            << "Tarvenor source copy\norigin=x\n\ntext\n"s << true << "x"s
            << "text\n"s;
        QTest::newRow("a user's file") << "my notes\r\n"s << false << ""s
                                       << ""s;
        QTest::newRow("no empty line after the header")
            << "Tarvenor source copy\r\norigin=\r\ntext"s << false << ""s
            << ""s;
        QTest::newRow("empty") << ""s << false << ""s
                               << ""s;
    }
    void copyFormat() {
        QFETCH(std::string, bytes);
        QFETCH(bool, ours);
        QFETCH(std::string, origin);
        QFETCH(std::string, text);
        const std::optional<SourceCopy> copy = ParseSourceCopy(bytes);
        QCOMPARE(copy.has_value(), ours);
        if (!copy) return;
        QCOMPARE(Latin1(copy->origin), Latin1(origin));
        QCOMPARE(Latin1(copy->text), Latin1(text));
        QCOMPARE(ParseSourceCopy(FormatSourceCopy(*copy)), copy);
    }

    void continues_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("continues");
        QTest::newRow("the source itself") << "Ol\xE1, mundo.\r\nBom dia."s << true;
        QTest::newRow("translated") << "|Hello|, |world|.\r\n|Good| dia."s << true;
        QTest::newRow("one line of two edited") << "|Hello|, |world|.\r\nBoa noite."s << true;
        QTest::newRow("another text") << "Outro texto.\r\nNovo."s << false;
        QTest::newRow("nothing") << ""s << true;
    }
    void continues() {
        QFETCH(std::string, text);
        QFETCH(bool, continues);
        QCOMPARE(ContinuesSource("Ol\xE1, mundo.\r\nBom dia.", text), continues);
    }

    // The default text's first pass keeps its text; later passes on the same text keep
    // that copy, also in a later run; a pass on another text takes that one.
    void defaultTextCopy() {
        Folder folder;
        {
            SourceKeeper keeper(folder.Copy());
            QCOMPARE(keeper.For("", "Ol\xE1 mundo"), nullptr); // no pass yet
            QVERIFY(keeper.BeforePass("", "Ol\xE1 mundo"));
            QCOMPARE(Latin1(folder.Read("defaulttext.txt.original")),
                     Latin1("Tarvenor source copy\r\norigin=\r\n\r\nOl\xE1 mundo"));
            QVERIFY(!keeper.BeforePass("", "|Hello| mundo"));
            QCOMPARE(Latin1(SourceText(keeper, "", "|Hello| mundo")), Latin1("Ol\xE1 mundo"));
        }
        {
            SourceKeeper keeper(folder.Copy()); // the next run
            QCOMPARE(Latin1(SourceText(keeper, "", "|Hello| mundo")), Latin1("Ol\xE1 mundo"));
            QVERIFY(!keeper.BeforePass("", "|Hello| mundo"));
            QCOMPARE(Latin1(SourceText(keeper, "", "|Hello| mundo")), Latin1("Ol\xE1 mundo"));
            QVERIFY(keeper.BeforePass("", "Outro texto"));
            QCOMPARE(Latin1(SourceText(keeper, "", "Outro texto")), Latin1("Outro texto"));
            QCOMPARE(ParseSourceCopy(folder.Read("defaulttext.txt.original"))->text,
                     "Outro texto"s);
            QVERIFY(keeper.Problem().empty());
        }
    }

    // A file of the user's in the copy's place is never replaced; the source is kept
    // in memory, and the user is told why it will not last.
    void foreignFileKept() {
        Folder folder;
        folder.Write("defaulttext.txt.original", "my notes\r\n");
        SourceKeeper keeper(folder.Copy());
        QVERIFY(keeper.BeforePass("", "Ol\xE1 mundo"));
        QCOMPARE(folder.Read("defaulttext.txt.original"), "my notes\r\n"s);
        QVERIFY(!keeper.Problem().empty());
        QCOMPARE(Latin1(SourceText(keeper, "", "|Hello| mundo")), Latin1("Ol\xE1 mundo"));
    }

    // An opened file's source is the file as it was read; a pass keeps it in the copy,
    // so the file opened again in a later run finds it after the translation was saved
    // over it.
    void openedFile() {
        Folder folder;
        const std::string story = folder.Path("story.txt");
        folder.Write("story.txt", "Ol\xE1 mundo\n");
        {
            SourceKeeper keeper(folder.Copy());
            QCOMPARE(Latin1(SourceText(keeper, story, "Ol\xE1 mundo")), Latin1("Ol\xE1 mundo\n"));
            QVERIFY(!keeper.BeforePass(story, "Ol\xE1 mundo"));
            folder.Write("story.txt", "|Hello| mundo\n"); // "Save Text"
            QCOMPARE(Latin1(SourceText(keeper, story, "|Hello| mundo")), Latin1("Ol\xE1 mundo\n"));
        }
        const std::optional<SourceCopy> copy =
            ParseSourceCopy(folder.Read("defaulttext.txt.original"));
        QVERIFY(copy);
        QCOMPARE(copy->origin, story);
        SourceKeeper keeper(folder.Copy());
        QCOMPARE(Latin1(SourceText(keeper, story, "|Hello| mundo")), Latin1("Ol\xE1 mundo\n"));
        // A file that holds another text now is its own source.
        folder.Write("other.txt", "Outro texto\n");
        QCOMPARE(Latin1(SourceText(keeper, folder.Path("other.txt"), "Outro texto")),
                 Latin1("Outro texto\n"));
    }

    // "Save As" writes the text to a new file: its source stays the text's source.
    void savedUnderNewName() {
        Folder folder;
        SourceKeeper keeper(folder.Copy());
        keeper.BeforePass("", "Ol\xE1 mundo");
        QCOMPARE(Latin1(SourceText(keeper, "", "|Hello| mundo")), Latin1("Ol\xE1 mundo"));
        folder.Write("new.txt", "|Hello| mundo");
        QCOMPARE(Latin1(SourceText(keeper, folder.Path("new.txt"), "|Hello| mundo")),
                 Latin1("Ol\xE1 mundo"));
    }

    void unreadableFile() {
        Folder folder;
        SourceKeeper keeper(folder.Copy());
        QCOMPARE(keeper.For(folder.Path("gone.txt"), "texto"), nullptr);
        QVERIFY(QString::fromStdString(keeper.Problem()).contains("gone.txt"));
    }

    // What an interrupted save of the copy left is removed; other files stay.
    void leftovers() {
        Folder folder;
        folder.Write("defaulttext.txt.original.tarvenor-tmp-Ab12Cd", "half");
        folder.Write("defaulttext.txt.original.Ab12Cd", "mine");
        folder.Write("defaulttext.txt.originalry", "mine");
        SourceKeeper keeper(folder.Copy());
        QVERIFY(!FileExists(folder.Path("defaulttext.txt.original.tarvenor-tmp-Ab12Cd")));
        QVERIFY(FileExists(folder.Path("defaulttext.txt.original.Ab12Cd")));
        QVERIFY(FileExists(folder.Path("defaulttext.txt.originalry")));
    }
};

QTEST_APPLESS_MAIN(SourceKeeperTest)
#include "source_keeper_test.moc"

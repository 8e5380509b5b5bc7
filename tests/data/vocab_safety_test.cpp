// The vocabulary file's safety: merging a file changed by another program with this
// run's changes, the backups, and the guard against a write that loses most entries.
#include "common/app_path.h"
#include "common/files.h"
#include "data/vocab.h"
#include "data/vocab_backup.h"
#include "data/vocab_file_guard.h"
#include "data/vocab_merge.h"
#include "support/latin1.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

namespace {

VocabList Loaded(const QStringList& lines) {
    VocabList v;
    v.LoadFromBytes((lines.join("\r\n") + (lines.isEmpty() ? "" : "\r\n")).toStdString());
    return v;
}

std::time_t Day(int year, int month, int day, int hour = 12) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// SaveVocabNow on a given day.
void SaveOn(const std::string& path, std::time_t now) {
    PrepareVocabWrite(path, Vocab);
    QCOMPARE(WriteVocabFileGuarded(path, Vocab.Snapshot(), now), VocabWrite::Written);
}

QStringList Backups(const QTemporaryDir& dir) {
    return QDir(dir.filePath("backups")).entryList(QDir::Files, QDir::Name);
}

// What another program does to the vocabulary file, with the file system's own calls.
enum class Outside {
    Emptied,            // ": > default.tdv"
    CutMidLine,         // rewritten in place and caught halfway, in the middle of a line
    HalvedByRename,     // a shorter file renamed over it
    RenamedWithOurs,    // the file as it is now plus an entry, renamed over it
    RenamedWithoutOurs, // the file as the run found it plus an entry, renamed over it
    Appended,           // ">> default.tdv"
};

constexpr std::string_view kTheirs = "[theirs]=added\r\n";

void RenameOver(const std::string& path, const std::string& bytes) {
    const std::string other = path + ".other-program";
    const int fd = ::open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()));
    ::close(fd);
    QVERIFY(::rename(other.c_str(), path.c_str()) == 0);
}

void ChangeOutside(Outside change, const std::string& path, const std::string& startup) {
    const std::string now = ReadWholeFile(path);
    switch (change) {
    case Outside::Emptied:
        QVERIFY(::truncate(path.c_str(), 0) == 0);
        break;
    case Outside::CutMidLine: // three bytes into the line that starts past the middle
        QVERIFY(::truncate(path.c_str(), off_t(now.find("\r\n", now.size() / 2) + 5)) == 0);
        break;
    case Outside::HalvedByRename:
        RenameOver(path, now.substr(0, now.find("\r\n", now.size() / 2) + 2));
        break;
    case Outside::RenamedWithOurs:
        RenameOver(path, now + std::string(kTheirs));
        break;
    case Outside::RenamedWithoutOurs:
        RenameOver(path, startup + std::string(kTheirs));
        break;
    case Outside::Appended: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        QVERIFY(fd >= 0 && ::write(fd, kTheirs.data(), kTheirs.size()) == ssize_t(kTheirs.size()));
        ::close(fd);
        break;
    }
    }
}

// When another program changes the file.
enum class When {
    BeforeTheFirstSave, // nothing of this run on disk yet
    BetweenSaves,       // after this run's first save
    DuringAWrite,       // while a background save writes, right before it replaces the file
};

} // namespace
Q_DECLARE_METATYPE(Outside)
Q_DECLARE_METATYPE(When)

class VocabSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetRunBackupsForTesting(); }
    void cleanup() {
        SetAppPathForTesting("");
        SetVocabFileListener(nullptr); // a failed check leaves before its own reset
        SetBeforeReplaceHookForTesting(nullptr);
        SetVocabSaveFailureHandler(nullptr);
    }

    // The journal records what this run added and removed; the last change counts.
    void journalOfChanges() {
        VocabList v = Loaded({"[casa]=house", "[gato]=cat"});
        QVERIFY(v.TakeChanges().empty()); // loading is no change
        v.AddEntry("[cao]=dog");
        v.AddEntry("[CASA]=HOUSE"); // a duplicate: nothing added, nothing recorded
        v.SetSorting(false);
        v.PutEntry(v.EntryCount() - 1, ""); // the removal of [gato]=cat
        v.SetSorting(true);
        v.AddEntry("[lua]=moon");
        v.SetSorting(false);
        v.PutEntry(v.EntryCount() - 1, ""); // added and removed again
        v.SetSorting(true);
        const VocabChanges expected{
            {"", true}, {"[cao]=dog", true}, {"[gato]=cat", false}, {"[lua]=moon", false}};
        QCOMPARE(v.TakeChanges(), expected);
        QVERIFY(v.TakeChanges().empty());
    }

    void merge_data() {
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("merged");
        QTest::newRow("both sides added")
            << QStringList{"[a]=1", "[c]=3"} << QStringList{"[b]=2"} << QStringList{}
            << QStringList{"[a]=1", "[b]=2", "[c]=3"};
        QTest::newRow("removed here, kept there otherwise")
            << QStringList{"[a]=1", "[b]=2", "[c]=3"} << QStringList{""} << QStringList{"[b]=2"}
            << QStringList{"", "[a]=1", "[c]=3"};
        QTest::newRow("removed there stays removed")
            << QStringList{"[a]=1"} << QStringList{} << QStringList{} << QStringList{"[a]=1"};
        QTest::newRow("their spelling of a case duplicate stays")
            << QStringList{"[casa]=House"} << QStringList{"[casa]=house"} << QStringList{}
            << QStringList{"[casa]=House"};
        QTest::newRow("removing what they already removed")
            << QStringList{"[a]=1"} << QStringList{} << QStringList{"[b]=2"}
            << QStringList{"[a]=1"};
        QTest::newRow("file emptied there")
            << QStringList{} << QStringList{"[n]=new"} << QStringList{} << QStringList{"[n]=new"};
    }
    void merge() {
        QFETCH(QStringList, theirs);
        QFETCH(QStringList, added);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, merged);
        VocabChanges changes;
        for (const auto& e : added) changes[e.toStdString()] = true;
        for (const auto& e : removed) changes[e.toStdString()] = false;
        VocabList result = MergeVocab(Loaded(theirs), changes);
        QCOMPARE(Entries(result), merged);
        QVERIFY(result.TakeChanges().empty());
    }

    // Through the real save: another program adds an entry while this run adds and
    // removes its own; the file ends with both sides' changes.
    void saveMergesAnOutsideChange() {
        QTemporaryDir dir;
        SetAppPathForTesting(dir.path().toStdString());
        const std::string path = AppPath() + "default.tdv";
        WriteFileAtomic(path, "[a]=1\r\n[b]=2\r\n");
        LoadVocab();
        int merges = 0;
        SetVocabFileListener([&merges](VocabFileEvent e, const std::string&) {
            merges += e == VocabFileEvent::Merged;
        });
        Vocab.AddEntry("[c]=3");
        Vocab.SetSorting(false);
        Vocab.PutEntry(0, ""); // removes [a]=1
        Vocab.SetSorting(true);
        WriteFileAtomic(path, "[a]=1\r\n[b]=2\r\n[z]=theirs\r\n");
        SaveVocab();
        WaitForVocabSaves(); // the file is written in the background
        QCOMPARE(merges, 1);
        QCOMPARE(ReadWholeFile(path), std::string("\r\n[b]=2\r\n[c]=3\r\n[z]=theirs\r\n"));
        QCOMPARE(Entries(Vocab), (QStringList{"", "[b]=2", "[c]=3", "[z]=theirs"}));
        Vocab.AddEntry("[d]=4"); // the next save has no outside change to merge
        SaveVocab();
        WaitForVocabSaves(); // the file is written in the background
        QCOMPARE(merges, 1);
        // The watcher's merge, without a write: the other program removed its entry.
        WriteFileAtomic(path, "\r\n[b]=2\r\n[c]=3\r\n[d]=4\r\n");
        QVERIFY(MergeVocabFileIfChanged(path, Vocab));
        QCOMPARE(Entries(Vocab), (QStringList{"", "[b]=2", "[c]=3", "[d]=4"}));
        SetVocabFileListener(nullptr);
    }

    // Another program changes the file while this run adds entries: nothing of either
    // side is lost, the backups hold the file as the run found it, and a file that looks
    // damaged (emptied, cut off, or lacking many entries) is reported and never taken
    // for a removal of entries.
    void outsideChanges_data() {
        QTest::addColumn<Outside>("change");
        QTest::addColumn<When>("when");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("addsTheirs");
        const struct {
            const char* name;
            Outside change;
            bool damaged, addsTheirs;
        } changes[] = {
            {"emptied", Outside::Emptied, true, false},
            {"cut mid-line", Outside::CutMidLine, true, false},
            {"halved by a rename", Outside::HalvedByRename, true, false},
            {"renamed over with this run's entries", Outside::RenamedWithOurs, false, true},
            {"renamed over without this run's entries", Outside::RenamedWithoutOurs, false, true},
            {"appended", Outside::Appended, false, true}};
        const struct {
            const char* name;
            When when;
        } times[] = {{"before the first save", When::BeforeTheFirstSave},
                     {"between saves", When::BetweenSaves},
                     {"during a background write", When::DuringAWrite}};
        for (const auto& c : changes)
            for (const auto& t : times)
                QTest::newRow(qPrintable(QString("%1, %2").arg(c.name, t.name)))
                    << c.change << t.when << c.damaged << c.addsTheirs;
    }
    void outsideChanges() {
        QFETCH(Outside, change);
        QFETCH(When, when);
        QFETCH(bool, damaged);
        QFETCH(bool, addsTheirs);
        QTemporaryDir dir;
        SetAppPathForTesting(dir.path().toStdString());
        const std::string path = AppPath() + "default.tdv";
        std::set<std::string> expected;
        std::string startup;
        for (int i = 0; i < 20; ++i) {
            const std::string entry = "[w" + std::to_string(10 + i) + "]=word";
            startup += entry + "\r\n";
            expected.insert(entry);
        }
        WriteFileAtomic(path, startup);
        LoadVocab();
        int told = 0;
        SetVocabFileListener([&told](VocabFileEvent e, const std::string&) {
            told += e == VocabFileEvent::Damaged;
        });

        Vocab.AddEntry("[mine1]=first");
        if (when != When::BeforeTheFirstSave) {
            SaveVocab(); // this run's first addition reaches the disk
            WaitForVocabSaves();
        }
        Vocab.AddEntry("[mine2]=second");
        if (when == When::DuringAWrite) {
            SetBeforeReplaceHookForTesting([&, done = false](const std::string& target) mutable {
                if (target != path || std::exchange(done, true)) return;
                ChangeOutside(change, path, startup); // on the saver's thread
            });
        } else {
            ChangeOutside(change, path, startup);
        }
        SaveVocab();
        WaitForVocabSaves();
        SetBeforeReplaceHookForTesting(nullptr);
        SaveVocabNow(); // the close
        SetVocabFileListener(nullptr);

        expected.insert({"[mine1]=first", "[mine2]=second"});
        if (addsTheirs) expected.insert("[theirs]=added");
        std::string file;
        for (const std::string& e : expected) file += e + "\r\n";
        QCOMPARE(ReadWholeFile(path), file);
        QCOMPARE(Entries(Vocab).size(), qsizetype(expected.size()));
        QCOMPARE(ReadWholeFile(path + ".bak"), startup);
        const QStringList daily = Backups(dir).filter(QRegularExpression("\\d$"));
        QCOMPARE(daily.size(), 1);
        QCOMPARE(ReadWholeFile(dir.filePath("backups/" + daily[0]).toStdString()), startup);
        QCOMPARE(told > 0, damaged);
    }

    // A background save that fails (here: a file size limit) keeps this run's addition
    // for the merge with a change another program makes afterwards.
    void failedSaveThenOutsideChange() {
        QTemporaryDir dir;
        SetAppPathForTesting(dir.path().toStdString());
        const std::string path = AppPath() + "default.tdv";
        WriteFileAtomic(path, "[a]=1\r\n");
        LoadVocab();
        int failures = 0;
        SetVocabSaveFailureHandler([&failures](std::exception_ptr) { ++failures; });
        const std::string added = "[long]=" + std::string(200, 'x');
        Vocab.AddEntry(added);
        rlimit limit{}, small{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        small = limit;
        small.rlim_cur = 64; // the vocabulary file is larger now
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &small);
        SaveVocab();
        WaitForVocabSaves();
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previous);
        SetVocabSaveFailureHandler(nullptr);
        QCOMPARE(failures, 1);
        QCOMPARE(ReadWholeFile(path), std::string("[a]=1\r\n"));

        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        QVERIFY(fd >= 0 && ::write(fd, kTheirs.data(), kTheirs.size()) > 0);
        ::close(fd);
        QVERIFY(MergeVocabFileIfChangedOutside()); // what the window does when it notices
        QVERIFY(Entries(Vocab).contains(QString::fromStdString(added)));
        SaveVocabNow();
        QCOMPARE(ReadWholeFile(path), "[a]=1\r\n" + added + "\r\n[theirs]=added\r\n");
    }

    // After a merge, the file is written again only when it lacks something of this run:
    // two programs that merge each other's files do not write back and forth for ever.
    void fileBehindAfterAMerge_data() {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("behind");
        // This run removed [a]=1 (which leaves the empty entry) and added [c]=3.
        QTest::newRow("holds this run's changes and one entry more")
            << "\r\n[b]=2\r\n[c]=3\r\n[z]=theirs\r\n"
            << false;
        QTest::newRow("holds this run's addition in another letter case")
            << "\r\n[b]=2\r\n[C]=3\r\n[z]=theirs\r\n"
            << false;
        QTest::newRow("lacks this run's addition") << "\r\n[b]=2\r\n[z]=theirs\r\n" << true;
        QTest::newRow("holds an entry this run removed")
            << "\r\n[a]=1\r\n[b]=2\r\n[c]=3\r\n[z]=theirs\r\n"
            << true;
        QTest::newRow("looks damaged") << "" << true;
    }
    void fileBehindAfterAMerge() {
        QFETCH(QString, theirs);
        QFETCH(bool, behind);
        QTemporaryDir dir;
        SetAppPathForTesting(dir.path().toStdString());
        const std::string path = AppPath() + "default.tdv";
        WriteFileAtomic(path, "[a]=1\r\n[b]=2\r\n");
        LoadVocab();
        Vocab.AddEntry("[c]=3");
        Vocab.SetSorting(false);
        Vocab.PutEntry(0, ""); // removes [a]=1
        Vocab.SetSorting(true);
        SaveVocabNow();
        QVERIFY(!VocabFileBehind());
        WriteFileAtomic(path, theirs.toStdString());
        QVERIFY(MergeVocabFileIfChanged(path, Vocab));
        QCOMPARE(VocabFileBehind(), behind);
    }

    // A file removed while the program runs is written back whole.
    void removedFileIsWrittenBackWhole() {
        QTemporaryDir dir;
        SetAppPathForTesting(dir.path().toStdString());
        const std::string path = AppPath() + "default.tdv";
        WriteFileAtomic(path, "[a]=1\r\n");
        LoadVocab();
        QFile::remove(QString::fromStdString(path));
        Vocab.AddEntry("[b]=2");
        SaveVocab();
        WaitForVocabSaves(); // the file is written in the background
        QCOMPARE(ReadWholeFile(path), std::string("[a]=1\r\n[b]=2\r\n"));
    }

    void backupNames_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("removed");
        QStringList days;
        for (int d = 1; d <= 9; ++d) days << QString("default.tdv.2026-01-0%1").arg(d);
        QTest::newRow("the seven newest days stay") << days << days.mid(0, 2);
        QTest::newRow("seven or fewer: nothing goes") << days.mid(0, 7) << QStringList{};
        QStringList shrinks;
        for (int h = 10; h <= 18; ++h)
            shrinks << QString("default.tdv.2026-01-01_%1-00-00.before-shrink").arg(h);
        QTest::newRow("shrink copies are kept apart from the daily ones")
            << shrinks + days.mid(0, 3) << shrinks.mid(0, 2);
        QTest::newRow("other names are never touched")
            << QStringList{"default.tdv.bak", "other.tdv.2026-01-01", "default.tdv.2026-1-1",
                           "default.tdv.2026-01-01.AbCdEf", "notes.txt"}
            << QStringList{};
    }
    void backupNames() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, removed);
        std::vector<std::string> all;
        for (const auto& n : names) all.push_back(n.toStdString());
        QStringList result;
        for (const auto& n : BackupsToRemove(all, "default.tdv"))
            result << QString::fromStdString(n);
        result.sort();
        removed.sort();
        QCOMPARE(result, removed);
        std::tm t{};
        t.tm_year = 126, t.tm_mon = 0, t.tm_mday = 5, t.tm_hour = 9, t.tm_min = 8, t.tm_sec = 7;
        QCOMPARE(DailyBackupName("default.tdv", t), std::string("default.tdv.2026-01-05"));
        QCOMPARE(ShrinkBackupName("default.tdv", t),
                 std::string("default.tdv.2026-01-05_09-08-07.before-shrink"));
    }

    // The first write of a run keeps the file as it was in ".bak" and a dated copy once
    // a day; later writes of the run keep nothing more.
    void backupsAtTheFirstWriteOfARun() {
        QTemporaryDir dir;
        SetAppPathForTesting(dir.path().toStdString());
        const std::string path = AppPath() + "default.tdv";
        for (int day = 1; day <= 9; ++day) {
            ResetRunBackupsForTesting(); // a new run each day
            WriteFileAtomic(path, "[day]=" + std::to_string(day) + "\r\n");
            LoadVocab();
            Vocab.AddEntry("[new]=" + std::to_string(day));
            SaveOn(path, Day(2026, 3, day));
            Vocab.AddEntry("[later]=" + std::to_string(day)); // the same run, the same day
            SaveOn(path, Day(2026, 3, day, 18));
            QCOMPARE(ReadWholeFile(path + ".bak"), "[day]=" + std::to_string(day) + "\r\n");
        }
        const QStringList kept = Backups(dir);
        QCOMPARE(kept.size(), 7);
        QCOMPARE(kept.first(), QString("default.tdv.2026-03-03"));
        QCOMPARE(ReadWholeFile(dir.filePath("backups/default.tdv.2026-03-09").toStdString()),
                 std::string("[day]=9\r\n"));
    }

    // A write that would leave fewer than half of the entries keeps the previous file.
    void shrinkGuard_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("kept");
        QTest::newRow("half stays") << 10 << 5 << false;
        QTest::newRow("fewer than half") << 10 << 4 << true;
        QTest::newRow("growing") << 3 << 9 << false;
        QTest::newRow("emptied") << 1 << 0 << true;
    }
    void shrinkGuard() {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, kept);
        QCOMPARE(
            IsSuspiciousShrink(static_cast<std::size_t>(before), static_cast<std::size_t>(after)),
            kept);
        QTemporaryDir dir;
        SetAppPathForTesting(dir.path().toStdString());
        const std::string path = AppPath() + "default.tdv";
        std::string old, theirs;
        for (int i = 0; i < before; ++i) old += "[w" + std::to_string(i) + "]=x\r\n";
        for (int i = 0; i < after; ++i) theirs += "[w" + std::to_string(i) + "]=x\r\n";
        WriteFileAtomic(path, old);
        LoadVocab();
        SaveOn(path, Day(2026, 3, 1)); // the run's first write: daily copy
        Vocab.LoadFromBytes(theirs);   // a fault that lost entries
        SaveOn(path, Day(2026, 3, 1, 15));
        QStringList shrink = Backups(dir).filter("before-shrink");
        QCOMPARE(shrink.size(), kept ? 1 : 0);
        if (kept) QCOMPARE(ReadWholeFile(dir.filePath("backups/" + shrink[0]).toStdString()), old);
    }
};

QTEST_APPLESS_MAIN(VocabSafetyTest)
#include "vocab_safety_test.moc"

#include "safety/single_copy.h"

#include "common/app_path.h"
#include "data/config_names.h"
#include "widgets/message_box.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <cstdio>
#include <memory>

namespace {

// Offscreen and minimal platforms show nothing, so a message box would wait forever.
bool HasDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

std::unique_ptr<QLockFile> gLock; // held from TakeDataFolder to ReleaseDataFolder

void Tell(const QString& line, const QString& box) {
    std::fprintf(stderr, "%s\n", qPrintable(line));
    if (HasDisplay()) ShowMessage(nullptr, box);
}

} // namespace

void ReleaseDataFolder() { gLock.reset(); }

bool TakeDataFolder() {
    auto lock = std::make_unique<QLockFile>(
        QFile::decodeName(QByteArray::fromStdString(DataFilePath(kLockFileName))));
    // A running copy's lock never grows stale with age; only a lock whose process is
    // gone is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0) || lock->error() != QLockFile::LockFailedError) {
        gLock = std::move(lock);
        return true;
    }

    const QString folder = QFile::decodeName(QByteArray::fromStdString(AppPath()));
    qint64 pid = 0;
    QString host, application;
    if (!lock->getLockInfo(&pid, &host, &application)) {
        // No running copy holds it: something else stands where the lock file goes.
        const QFileInfo there(
            QFile::decodeName(QByteArray::fromStdString(DataFilePath(kLockFileName))));
        const QString what = there.isDir()    ? QStringLiteral("a folder")
                             : there.isFile() ? QStringLiteral("a file that is no lock file of "
                                                               "this program")
                                              : QStringLiteral("something that is not a file");
        const QString name =
            QString::fromLatin1(kLockFileName.data(), qsizetype(kLockFileName.size()));
        Tell(QStringLiteral("Tarvenor Translation Desktop cannot use the data folder %1: %2 named "
                            "%3 stands where it keeps its lock file; this copy ends without "
                            "changing any file.")
                 .arg(folder, what, name),
             QStringLiteral("Tarvenor Translation Desktop cannot use the data folder\n%1\n\n"
                            "%2 named \"%3\" stands where the program keeps its lock file. "
                            "Please move it away or rename it, then start the program again.")
                 .arg(folder, what.left(1).toUpper() + what.mid(1), name));
        return false;
    }
    Tell(QStringLiteral("Tarvenor Translation Desktop is already running with the data folder %1 "
                        "(process %2); this copy ends without changing any file.")
             .arg(folder)
             .arg(pid),
         QStringLiteral("Tarvenor Translation Desktop is already running with the data folder\n"
                        "%1\n\nOnly one copy at a time can work with a data "
                        "folder, so this copy ends without changing anything. "
                        "Please use the window that is already open.")
             .arg(folder));
    return false;
}

#include "safety/single_copy.h"

#include "common/app_path.h"
#include "data/config_names.h"
#include "widgets/message_box.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Offscreen and minimal platforms show nothing, so a message box would wait forever.
bool HasDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

std::unique_ptr<QLockFile> TakeDataFolder() {
    auto lock = std::make_unique<QLockFile>(
        QFile::decodeName(QByteArray::fromStdString(DataFilePath(kLockFileName))));
    // A running copy's lock never grows stale with age; only a lock whose process is
    // gone is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0) || lock->error() != QLockFile::LockFailedError) return lock;

    qint64 pid = 0;
    QString host, application;
    lock->getLockInfo(&pid, &host, &application);
    const QString folder = QFile::decodeName(QByteArray::fromStdString(AppPath()));
    std::fprintf(
        stderr, "%s\n",
        qPrintable(QStringLiteral(
                       "Tarvenor Translation Desktop is already running with the data folder %1 "
                       "(process %2); this copy ends without changing any file.")
                       .arg(folder)
                       .arg(pid)));
    if (HasDisplay())
        ShowMessage(
            nullptr,
            QStringLiteral("Tarvenor Translation Desktop is already running with the data folder\n"
                           "%1\n\nOnly one copy at a time can work with a data "
                           "folder, so this copy ends without changing anything. "
                           "Please use the window that is already open.")
                .arg(folder));
    return nullptr;
}

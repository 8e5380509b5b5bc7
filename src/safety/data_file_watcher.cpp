#include "safety/data_file_watcher.h"

#include "common/app_path.h"
#include "common/files.h"
#include "data/config.h"
#include "data/config_names.h"
#include "data/vocab.h"
#include "data/vocab_file_guard.h"
#include "widgets/error_report.h"
#include "widgets/vocab_events.h"

#include <QFileInfo>

DataFileWatcher::DataFileWatcher(std::function<void(const QString&)> notice, QObject* parent)
    : QObject(parent), notice_(std::move(notice)) {
    // Saves replace a file by renaming a new one over it, which ends the watch on the
    // old file: the folders are watched too, and every change renews the list.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DataFileWatcher::CheckNow);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &DataFileWatcher::CheckNow);
    Refresh();
}

void DataFileWatcher::Refresh() {
    QStringList paths{QString::fromStdString(DataFilePath(kVocabFileName))};
    if (FileConfig) paths << QString::fromStdString(FileConfig->FileName());
    QStringList wanted;
    for (const QString& p : paths) {
        wanted << QFileInfo(p).absolutePath();
        if (QFileInfo::exists(p)) wanted << p;
    }
    const QStringList watched = watcher_.files() + watcher_.directories();
    QStringList gone;
    for (const QString& p : watched)
        if (!wanted.contains(p)) gone << p;
    if (!gone.isEmpty()) watcher_.removePaths(gone);
    QStringList added;
    for (const QString& p : wanted)
        if (!watched.contains(p) && !added.contains(p)) added << p;
    if (!added.isEmpty()) watcher_.addPaths(added);
}

void DataFileWatcher::CheckNow() {
    Refresh();
    try {
        if (MergeVocabFileIfChangedOutside()) {
            VocabChanged();
            // What the file lacks of this session (its entries; a damaged file) goes back.
            if (VocabFileBehind()) SaveVocab();
        }
    } catch (const std::exception& e) {
        notice_(ErrorText(e));
    }
    try {
        if (FileConfig && FileConfig->ReloadIfChanged()) {
            notice_(QStringLiteral("\"%1\" was changed by another program and has been read again.")
                        .arg(QString::fromStdString(FileConfig->FileName())));
            // Its fixed translations may differ: what the windows know of each word's
            // state (the word marks, the next new word) is looked at again.
            VocabChanged();
        }
    } catch (const std::exception& e) {
        notice_(ErrorText(e));
    }
}

#pragma once
// Notices when another program changes the vocabulary file or the current text's
// settings file while the program runs. The vocabulary file is merged with this run's
// changes, the settings file read again (it holds nothing unsaved); the status bar
// says so. Saves check the files again right before writing, so a change the watcher
// has not reported yet is not lost either.
#include <QFileSystemWatcher>
#include <QObject>
#include <functional>

class DataFileWatcher : public QObject {
    Q_OBJECT
public:
    // `notice` shows a line in the status bar.
    DataFileWatcher(std::function<void(const QString&)> notice, QObject* parent);
    // Watches the current files (call after the text's settings file was replaced).
    void Refresh();
    // Looks at both files now; what the watcher runs on a change.
    void CheckNow();

private:
    QFileSystemWatcher watcher_;
    std::function<void(const QString&)> notice_;
};

#pragma once
// Keeps the recovery copy of the text box's text up to date: every 30 seconds, when the
// text has unsaved changes that the copy does not hold yet, the copy is written in the
// background (atomically); when the text has no unsaved changes, the copy goes. Only
// the copy this run wrote or restored is ever removed or written over: one the user left
// for later, or another file's, stays, and this run's copy takes the next free name.
#include "data/recovery_copy.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <future>
#include <string>

class TextBox;

class TextRecovery : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 30 * 1000;

    // `current` tells the file the text belongs to and its encoding (the text itself
    // comes from the box).
    TextRecovery(TextBox* box, std::function<RecoveryCopy()> current, QObject* parent);
    ~TextRecovery() override;

    // Starts the timer (after start-up has offered the last run's copies).
    void Start() { timer_.start(); }
    // One turn of the timer.
    void Tick();
    // Writes the copy now and waits for it (a close without questions).
    void WriteNow();
    // Removes the copy of this run's text (a normal close, a saved text).
    void Remove();
    // The text box now holds this copy's text: it is this run's copy from now on.
    void Adopt(const std::string& path);
    // Waits for a write in the background to end.
    void Wait();

private:
    RecoveryCopy Snapshot() const;
    // The copy's name for the text of that file: the first name not taken by a copy this
    // run did not write.
    std::string PathFor(const std::string& origin) const;
    void RemoveOwned();

    TextBox* box_;
    std::function<RecoveryCopy()> current_;
    QTimer timer_;
    std::future<void> writing_;
    std::string owned_;        // the copy this run wrote or restored; empty: none
    int writtenRevision_ = -1; // the text's revision that copy holds
};

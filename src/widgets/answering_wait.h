#pragma once
// Waiting on the GUI thread for work done on another thread, with the window answering:
// the event loop goes on (painting, timers, the window manager's pings), while the
// user's input waits until the work is done, so nothing the work depends on changes
// under it. The commands that rewrite a large text wait this way.
#include <atomic>
#include <functional>

class AnsweringWait {
public:
    // The work is done; callable from any thread.
    void Done();
    // Returns once Done has been called. `tick`, when given, is called now and then
    // while it waits (to show progress). Without `answering` it waits without running
    // the event loop at all: before the window is shown there is nothing to answer, and
    // events then could reach objects still being made.
    void Wait(const std::function<void()>& tick = {}, bool answering = true);

private:
    std::atomic<bool> done_{false};
};

// Runs work on a worker thread and returns when it has ended, waiting as above; what
// the work throws is thrown here.
void RunWhileAnswering(const std::function<void()>& work, const std::function<void()>& tick = {});

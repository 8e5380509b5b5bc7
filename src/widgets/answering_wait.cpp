#include "widgets/answering_wait.h"

#include <QCoreApplication>
#include <QTimer>
#include <exception>
#include <thread>

namespace {
constexpr int kTickMs = 100;
}

void AnsweringWait::Done() {
    done_ = true;
    done_.notify_all();
    // Wakes the waiting thread's event loop, which may be asleep waiting for events.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
}

void AnsweringWait::Wait(const std::function<void()>& tick, bool answering) {
    if (!answering) {
        done_.wait(false);
        return;
    }
    QTimer timer;
    if (tick) {
        QObject::connect(&timer, &QTimer::timeout, tick);
        timer.start(kTickMs);
    }
    // A loop of its own rather than a nested QEventLoop, whose exit could be lost when
    // the work ends before the loop starts.
    while (!done_)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
}

void RunWhileAnswering(const std::function<void()>& work, const std::function<void()>& tick) {
    AnsweringWait wait;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        wait.Done();
    });
    {
        struct Join {
            std::thread& thread;
            ~Join() { thread.join(); }
        } join{worker};
        wait.Wait(tick);
    }
    if (error) std::rethrow_exception(error);
}

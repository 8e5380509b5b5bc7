// The worker that writes files in the background.
#include "common/background_writer.h"

#include <QTest>
#include <future>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// A job that starts, says so, and waits to be let go.
struct HeldJob {
    std::promise<void> started, release;
    BackgroundWriter::Job Job(std::function<void()> then) {
        return [this, then = std::move(then)] {
            started.set_value();
            release.get_future().wait();
            then();
        };
    }
};

} // namespace

class BackgroundWriterTest : public QObject {
    Q_OBJECT
private slots:
    // Jobs that wait together: only the newest runs, since it writes everything the
    // older ones would have.
    void jobsWaitingTogetherBecomeOne() {
        std::mutex m;
        std::vector<int> ran;
        const auto record = [&](int n) {
            return [&, n] {
                std::lock_guard lock(m);
                ran.push_back(n);
            };
        };
        BackgroundWriter writer;
        HeldJob first;
        writer.Submit(first.Job(record(1)));
        first.started.get_future().wait();
        for (int n = 2; n <= 4; ++n) writer.Submit(record(n));
        first.release.set_value();
        writer.Wait();
        QCOMPARE(ran, (std::vector<int>{1, 4}));
        writer.Submit(record(5));
        writer.Wait();
        QCOMPARE(ran, (std::vector<int>{1, 4, 5}));
    }

    // A failure is told unless a newer job already waits to try again.
    void failureIsToldUnlessANewerJobWaits() {
        std::vector<std::string> told;
        BackgroundWriter writer;
        writer.SetFailureHandler([&told](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                told.emplace_back(x.what());
            }
        });
        HeldJob first;
        writer.Submit(first.Job([] { throw std::runtime_error("first"); }));
        first.started.get_future().wait();
        writer.Submit([] { throw std::runtime_error("second"); });
        first.release.set_value();
        writer.Wait();
        QCOMPARE(told, std::vector<std::string>{"second"});
    }

    // Destroying the writer still runs the job that waits.
    void destructionRunsTheWaitingJob() {
        bool ran = false;
        {
            BackgroundWriter writer;
            writer.Submit([&ran] { ran = true; });
        }
        QVERIFY(ran);
    }
};

QTEST_APPLESS_MAIN(BackgroundWriterTest)
#include "background_writer_test.moc"

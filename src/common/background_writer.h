#pragma once
// One worker thread that runs write jobs one after another, so the thread that asks
// for a write never waits for the disk. Only the newest state of a file needs writing:
// a job asked for while another one waits replaces the waiting one.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class BackgroundWriter {
public:
    using Job = std::function<void()>;
    using FailureHandler = std::function<void(std::exception_ptr)>;

    BackgroundWriter() = default;
    // Runs the job still waiting, then stops the thread.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Submit(Job job);
    // Returns when no job waits or runs.
    void Wait();
    // True when no job waits or runs: until the next Submit, nothing is being written.
    bool Idle();
    // Called on the worker thread with what a job threw, unless a newer job already
    // waits (it will try again). Setting another handler waits for a running call.
    void SetFailureHandler(FailureHandler handler);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    Job waiting_;
    bool running_ = false;
    bool stop_ = false;
    FailureHandler onFailure_;
    std::thread thread_; // started by the first job
};

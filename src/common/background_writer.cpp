/*
 * Runs write jobs on one worker thread started by the first Submit, so the caller never blocks on
 * a job. A single waiting slot holds the newest job, so a Submit while one waits drops the older
 * one. Wait and Idle read waiting_ and running_ under the mutex. The destructor sets stop_ and
 * joins the thread after the waiting job has run.
 */
#include "common/background_writer.h"

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::Submit(Job job) {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(job);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
}

void BackgroundWriter::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !running_; });
}

bool BackgroundWriter::Idle() {
    std::lock_guard lock(mutex_);
    return !waiting_ && !running_;
}

void BackgroundWriter::SetFailureHandler(FailureHandler handler) {
    std::lock_guard lock(mutex_);
    onFailure_ = std::move(handler);
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stop_; });
        // Stop is honoured only once no job waits, so a job submitted before destruction still
        // runs.
        if (!waiting_) return;
        Job job = std::move(waiting_);
        waiting_ = nullptr;
        running_ = true;
        lock.unlock();
        std::exception_ptr error;
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        job = nullptr; // what the job held (a snapshot) goes before anyone is told
        lock.lock();
        running_ = false;
        // Under the lock, so a handler being replaced is never called afterwards.
        if (error && !waiting_ && onFailure_) onFailure_(error);
        if (!waiting_) idle_.notify_all();
    }
}

/*
 * Moves jobs from a queue through the workers to a finished list, from which poll() calls their
 * done functions on its own thread. One mutex guards the queue, the finished list and the running
 * count, and it is released while a job's work runs. Both settle() and a poll() with waiting
 * frames run queued jobs on the calling thread first, then wait for those the workers hold.
 */
#include "engine/core/decode_pool.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace eng {

unsigned DecodePool::defaultThreads() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
}

DecodePool::DecodePool(unsigned threads) {
  for (unsigned i = 0; i < std::max(threads, 1u); ++i)
    workers_.emplace_back([this] { workerLoop(); });
}

DecodePool::~DecodePool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Jobs not yet started are dropped; the joins below wait only for those already running.
    queue_.clear();
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

void DecodePool::submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    ++outstanding_;
  }
  wake_.notify_one();
}

void DecodePool::runOne(Job job, std::unique_lock<std::mutex>& lock) {
  ++running_;
  lock.unlock();
  // The state stays alive while the work runs, even when its owner drops it meanwhile.
  if (std::shared_ptr<void> state = job.state.lock()) job.work(state.get());
  lock.lock();
  --running_;
  // A job whose state was gone is listed as finished too, so that poll() takes it off outstanding_
  // and pending() can come back to 0.
  finished.push_back(std::move(job));
  if (queue_.empty() && running_ == 0) idle_.notify_all();
}

void DecodePool::workerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    runOne(std::move(job), lock);
  }
}

void DecodePool::poll() {
  // Only the main thread hands jobs in, so nothing can be waited for or handed back.
  if (outstanding_.load() == 0) return;
  std::vector<Job> done;
  {
    std::unique_lock lock(mutex_);
    if (framesWait_) {
      // The main thread would only wait: it takes jobs off the queue itself.
      while (!queue_.empty()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        runOne(std::move(job), lock);
      }
      idle_.wait(lock, [&] { return running_ == 0; });
    }
    done.swap(finished);
    outstanding_ -= done.size();
  }
  // The lock is released by now, so a done function may hand in new jobs without blocking on the
  // mutex.
  for (Job& job : done)
    if (std::shared_ptr<void> state = job.state.lock()) job.done(state.get());
}

void DecodePool::settle() {
  std::unique_lock lock(mutex_);
  while (!queue_.empty()) {
    Job job = std::move(queue_.front());
    queue_.pop_front();
    runOne(std::move(job), lock);
  }
  idle_.wait(lock, [&] { return running_ == 0; });
}

std::size_t DecodePool::pending() const {
  return outstanding_.load();
}

DecodePool& decodePool() {
  static DecodePool pool;
  // Runs once, on the first call. The hook counts as idle while nothing is pending, so an unused
  // pool does not keep the engine from stepping over quiet frames.
  static const bool polled = [] {
    Engine::get().addServiceHook([] { pool.poll(); }, [] { return pool.pending() == 0; });
    return true;
  }();
  (void)polled;
  return pool;
}

}  // namespace eng

// A few worker threads that decode pictures and sounds off the main thread. Work is handed in
// on the main thread and what it made is handed back on the main thread, in poll(), which the
// engine calls at the start of every frame; callers see no thread.
//
//   auto state = std::make_shared<Job>();            // what the work fills in
//   eng::decodePool().run(state, [](Job& j) { j.picture = Texture::decode(j.bytes); },
//                         [](Job& j) { j.done = true; });   // on the main thread
//
// The pool holds a job's state only while its work runs: a caller that drops its state drops
// the job, which then neither runs (if it had not started) nor is handed back.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class DecodePool {
 public:
  // Threads as the hardware has, capped at `kMaxThreads`, at least one.
  static constexpr unsigned kMaxThreads = 4;
  static unsigned defaultThreads();

  explicit DecodePool(unsigned threads = defaultThreads());
  ~DecodePool();
  DecodePool(const DecodePool&) = delete;
  DecodePool& operator=(const DecodePool&) = delete;

  // Runs work(state) on a worker, then done(state) on the main thread in a later poll().
  template <class State>
  void run(const std::shared_ptr<State>& state, std::function<void(State&)> work,
           std::function<void(State&)> done) {
    submit(Job{state, [w = std::move(work)](void* s) { w(*static_cast<State*>(s)); },
               [d = std::move(done)](void* s) { d(*static_cast<State*>(s)); }});
  }

  // Hands back, on the calling (main) thread, every job that has finished. When frames wait
  // (see below), first waits for every job handed in before the call, helping with them.
  void poll();

  // A simulated clock lets each frame wait for the decodes started before it, so a load takes
  // the same frames on every run and machine; a window's frames never wait.
  void setFramesWait(bool wait) { framesWait_ = wait; }
  bool framesWait() const { return framesWait_; }

  // Jobs handed in and not yet handed back.
  std::size_t pending() const;

  // Runs what is queued on the calling thread and returns once no worker holds a job; what
  // finished waits for the next poll(). A process calls it before fork(): a job running on a
  // worker at that moment would never finish in the child, whose poll() would wait for ever.
  void settle();
  unsigned threads() const { return static_cast<unsigned>(workers_.size()); }

 private:
  struct Job {
    std::weak_ptr<void> state;
    std::function<void(void*)> work, done;
  };
  void submit(Job job);
  void workerLoop();
  // Runs the job's work unless its state is gone; the lock is held on entry and on return.
  void runOne(Job job, std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;     // handed in, not started
  std::vector<Job> finished;  // worked, waiting for poll()
  std::size_t running_ = 0;
  // Handed in and not yet handed back: read without the lock, so that the engine's check at
  // every frame costs nothing while nothing decodes.
  std::atomic<std::size_t> outstanding_{0};
  bool stopping_ = false;
  bool framesWait_ = true;
  std::vector<std::thread> workers_;
};

// The process's decode pool, polled by the engine at the start of every frame.
DecodePool& decodePool();

}  // namespace eng

/*
 * Exercises a pool that runs a job's work on its own threads and calls its hand-back from poll().
 * Each test passes run() a shared Job and two callbacks, polls, then reads what they left in it.
 * The first two tests turn frame waiting off and poll repeatedly; the last leaves it on and
 * expects a single poll to finish everything.
 */
#include "engine/core/decode_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

struct Job {
  std::thread::id workedOn, handedBackOn;
  int value = 0;
  // Set only by the hand-back callbacks, which run inside poll(), so the test thread can read it
  // without a lock.
  bool done = false;
};

// Polls until nothing is pending (or a few seconds pass).
void pollUntilIdle(eng::DecodePool& pool) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The deadline ends the loop if a job stays pending, leaving the caller's checks to report it.
  while (pool.pending() > 0 && std::chrono::steady_clock::now() < end) {
    pool.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(DecodePool, WorkRunsOnAWorkerAndIsHandedBackOnlyInPollOnTheCallingThread) {
  eng::DecodePool pool(2);
  pool.setFramesWait(false);
  auto job = std::make_shared<Job>();
  pool.run<Job>(
      job, [](Job& j) { j.workedOn = std::this_thread::get_id(), j.value = 42; },
      [](Job& j) { j.handedBackOn = std::this_thread::get_id(), j.done = true; });
  // Finished or not, nothing is handed back before a poll.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(job->done);
  pollUntilIdle(pool);
  ASSERT_TRUE(job->done);
  EXPECT_EQ(job->value, 42);
  // A default thread id would pass this too; the 42 above shows that the work ran.
  EXPECT_NE(job->workedOn, std::this_thread::get_id());
  EXPECT_EQ(job->handedBackOn, std::this_thread::get_id());
}

TEST(DecodePool, ADroppedJobNeitherRunsNorIsHandedBack) {
  eng::DecodePool pool(1);
  pool.setFramesWait(false);
  // The only worker is held by a first job until the second one has been dropped.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto first = std::make_shared<Job>();
  pool.run<Job>(
      first, [released](Job&) { released.wait(); }, [](Job& j) { j.done = true; });
  auto second = std::make_shared<Job>();
  std::atomic<bool> worked{false};
  pool.run<Job>(
      second, [&](Job&) { worked = true; }, [](Job& j) { j.done = true; });
  std::weak_ptr<Job> dropped = second;
  // Must precede set_value(), or the freed worker could start the second job while it still has an
  // owner.
  second.reset();
  release.set_value();
  pollUntilIdle(pool);
  EXPECT_TRUE(first->done);
  EXPECT_FALSE(worked);
  EXPECT_TRUE(dropped.expired());
}

TEST(DecodePool, WhenFramesWaitAPollHandsBackEveryJobStartedBeforeIt) {
  eng::DecodePool pool(2);
  ASSERT_TRUE(pool.framesWait());
  std::vector<std::shared_ptr<Job>> jobs;
  for (int i = 0; i < 20; ++i) {
    jobs.push_back(std::make_shared<Job>());
    pool.run<Job>(
        jobs.back(),
        [i](Job& j) {
          // Twenty jobs of at least 1 ms on two workers need about 10 ms, so a poll that did not
          // wait would leave some pending.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          j.value = i;
        },
        [](Job& j) { j.done = true; });
  }
  pool.poll();
  EXPECT_EQ(pool.pending(), 0u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(jobs[size_t(i)]->done) << i;
    EXPECT_EQ(jobs[size_t(i)]->value, i);
  }
}

}  // namespace

/*
 * Exercises WorkerPool with counters that the posted work raises: where items run, what Shutdown
 * does with queued ones, and how a throwing item is reported. WaitIdle, or Shutdown followed by a
 * join, comes before the results are checked, because Post only queues the work.
 */
#include "engine/core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/console.h"

namespace Engine {
namespace {

// Collects console messages for the length of each test. The handler has to be removed in
// TearDown, since it is bound to a fixture that is about to be destroyed.
class WorkerPoolTest : public testing::Test {
 protected:
  void SetUp() override {
    Console::SetEcho(false);
    Console::LogMessageReceived() += Bind(this, &WorkerPoolTest::OnLog);
  }
  void TearDown() override {
    Console::LogMessageReceived() -= Bind(this, &WorkerPoolTest::OnLog);
    Console::SetEcho(true);
  }
  void OnLog(const std::string& message, const std::string&, LogKind kind) {
    // An exception in posted work may be logged from a worker thread, so the list is guarded.
    std::lock_guard lock(logMutex);
    logs.push_back({message, kind});
  }

  struct Entry {
    std::string message;
    LogKind kind;
  };
  std::mutex logMutex;
  std::vector<Entry> logs;
};

TEST_F(WorkerPoolTest, RunsEveryItemOffTheCallingThread) {
  WorkerPool pool(3);
  std::atomic<int> count{0};
  std::mutex idsMutex;
  std::set<std::thread::id> ids;
  for (int i = 0; i < 100; ++i) {
    pool.Post([&] {
      ++count;
      std::lock_guard lock(idsMutex);
      ids.insert(std::this_thread::get_id());
    });
  }
  pool.WaitIdle();
  EXPECT_EQ(count.load(), 100);
  EXPECT_EQ(ids.count(std::this_thread::get_id()), 0u);
  EXPECT_LE(ids.size(), 3u);
}

TEST_F(WorkerPoolTest, ShutdownRunsQueuedWorkThenRefusesMore) {
  WorkerPool pool(1);
  std::atomic<bool> release{false};
  std::atomic<int> ran{0};
  // Holds the pool's only thread, so the five items after it stay queued until the release.
  // Whether Shutdown starts before or after that, 1 + 5 = 6 items must run.
  pool.Post([&] {
    while (!release.load()) std::this_thread::yield();
    ++ran;
  });
  for (int i = 0; i < 5; ++i) pool.Post([&] { ++ran; });
  std::thread stopper([&] { pool.Shutdown(); });
  release = true;
  stopper.join();
  EXPECT_EQ(ran.load(), 6);
  EXPECT_FALSE(pool.Post([&] { ++ran; }));
  EXPECT_EQ(ran.load(), 6);
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back().kind, LogKind::Warning);
}

TEST_F(WorkerPoolTest, ThrowingWorkIsLoggedAndTheThreadGoesOn) {
  WorkerPool pool(1);
  std::atomic<int> after{0};
  pool.Post([] { throw std::runtime_error("disk on fire"); });
  // With a single thread, this item can run only if that thread survived the exception before it.
  pool.Post([&] { ++after; });
  pool.WaitIdle();
  EXPECT_EQ(after.load(), 1);
  std::lock_guard lock(logMutex);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].kind, LogKind::Exception);
  EXPECT_EQ(logs[0].message, "disk on fire");
}

TEST_F(WorkerPoolTest, SharedPoolHasAFewThreads) {
  auto& pool = WorkerPool::Shared();
  EXPECT_GE(pool.ThreadCount(), 2u);
  EXPECT_LE(pool.ThreadCount(), 4u);
  std::atomic<bool> ran{false};
  pool.Post([&] { ran = true; });
  pool.WaitIdle();
  EXPECT_TRUE(ran.load());
}

}  // namespace
}  // namespace Engine

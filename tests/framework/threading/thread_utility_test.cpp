/*
 * Tests how work reaches a recorded main thread and how named worker threads report their endings,
 * both through the static ThreadUtility. Posted actions run at once on the recorded main thread
 * and otherwise wait until InvokeAwaitingCallbacks drains them. That state belongs to the process,
 * not to an object, so the fixture drains and resets it around each test. Reports are read back
 * from the console entries ThreadLog collects, and worker threads are joined before their final
 * results are checked.
 */
#include "framework/core/threading/thread_utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "framework/core/threading/thread_abort_exception.h"

namespace Velmora {
namespace {

using ::Engine::LogKind;

// Console entries from any thread, kept under a lock.
class ThreadLog {
 public:
  ThreadLog() {
    ::Engine::Console::SetEcho(false);
    ::Engine::Console::LogMessageReceived() += handler_;
  }
  // Unsubscribing belongs in the destructor body, before the members go, because the handler holds
  // this and writes to entries_.
  ~ThreadLog() { ::Engine::Console::LogMessageReceived() -= handler_; }

  std::vector<std::pair<LogKind, std::string>> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  bool Has(LogKind kind, const std::string& text) const {
    auto all = Entries();
    return std::any_of(all.begin(), all.end(), [&](const auto& e) { return e.first == kind && e.second == text; });
  }
  bool HasPrefix(LogKind kind, const std::string& prefix) const {
    auto all = Entries();
    return std::any_of(all.begin(), all.end(),
                       [&](const auto& e) { return e.first == kind && e.second.rfind(prefix, 0) == 0; });
  }
  int Count(LogKind kind) const {
    auto all = Entries();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& e) { return e.first == kind; }));
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<LogKind, std::string>> entries_;
  ::Engine::Console::MessageEvent::Handler handler_{[this](const std::string& message, const std::string&, LogKind kind) {
    std::lock_guard lock(mutex_);
    entries_.emplace_back(kind, message);
  }};
};

class ThreadUtilityTest : public ::testing::Test {
 protected:
  // log_ is a member, so it is listening before this body runs. The drain comes before the reset
  // because draining sets the dispatched flag, which the test of the never-dispatched warning
  // needs to find clear.
  ThreadUtilityTest() {
    ThreadUtility::InvokeAwaitingCallbacks();  // whatever an earlier test left behind
    ThreadUtility::Reset();
  }
  ~ThreadUtilityTest() override {
    ThreadUtility::InvokeAwaitingCallbacks();
    ThreadUtility::Reset();
  }
  ThreadLog log_;
};

TEST_F(ThreadUtilityTest, NoThreadIsMainUntilOneIsRecorded) {
  EXPECT_FALSE(ThreadUtility::IsMainThread());
  int ran = 0;
  ThreadUtility::ExecuteOnMainThread([&] { ++ran; });
  EXPECT_EQ(ran, 0) << "queued, not run: nothing counts as the main thread yet";

  ThreadUtility::SetMainThreadId();
  EXPECT_TRUE(ThreadUtility::IsMainThread());
  bool workerIsMain = true;
  std::thread([&] { workerIsMain = ThreadUtility::IsMainThread(); }).join();
  EXPECT_FALSE(workerIsMain);

  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(ran, 1);
}

// One main thread for the process: the one the framework records is the engine's, while the
// framework's own rule (none until recorded, none after its reset) leaves the engine's alone.
TEST_F(ThreadUtilityTest, TheRecordedMainThreadIsTheEnginesAndItsResetLeavesTheEngineAlone) {
  ::Engine::SetMainThread();
  EXPECT_TRUE(::Engine::IsMainThread());
  EXPECT_FALSE(ThreadUtility::IsMainThread()) << "the engine's main thread is not the framework's until recorded";

  ThreadUtility::SetMainThreadId();
  EXPECT_TRUE(ThreadUtility::IsMainThread());
  bool workerIsMain = true;
  std::thread([&] { workerIsMain = ThreadUtility::IsMainThread() || ::Engine::IsMainThread(); }).join();
  EXPECT_FALSE(workerIsMain);

  ThreadUtility::Reset();
  EXPECT_FALSE(ThreadUtility::IsMainThread());
  EXPECT_TRUE(::Engine::IsMainThread());
}

TEST_F(ThreadUtilityTest, MainThreadCallRunsAtOnceAndWarnsUntilTheFirstDrain) {
  ThreadUtility::SetMainThreadId();
  int ran = 0;
  ThreadUtility::ExecuteOnMainThread([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log_.Has(LogKind::Warning, std::string(ThreadUtility::kNeverDispatchedWarning)));
  EXPECT_NE(ThreadUtility::kNeverDispatchedWarning.find("ThreadUtility.InvokeAwaitingCallbacks"), std::string::npos);
  EXPECT_NE(ThreadUtility::kNeverDispatchedWarning.find("LoopHostService"), std::string::npos);

  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_TRUE(ThreadUtility::WasDispatched());
  ThreadUtility::ExecuteOnMainThread([&] { ++ran; });
  // An empty callable is accepted and changes nothing: ran goes from 1 to 2 through the call
  // above, and the only warning is still the one from before the drain.
  ThreadUtility::ExecuteOnMainThread({});
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(log_.Count(LogKind::Warning), 1);
}

TEST_F(ThreadUtilityTest, DrainRunsInPostingOrderAndOneFailureDoesNotDropTheRest) {
  std::vector<int> order;
  // No main thread is recorded here, so all three posts wait in the queue. Joining the worker
  // before the drain fixes their order: 1, the throwing action, 3.
  std::thread([&] {
    ThreadUtility::ExecuteOnMainThread([&] { order.push_back(1); });
    ThreadUtility::ExecuteOnMainThread([] { throw std::runtime_error("posted work failed"); });
    ThreadUtility::ExecuteOnMainThread([&] { order.push_back(3); });
  }).join();
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_TRUE(log_.Has(LogKind::Exception, "posted work failed"));
  ThreadUtility::InvokeAwaitingCallbacks();
  EXPECT_EQ(order.size(), 2u) << "a drained action runs once";
}

// Many posters racing a draining main thread: every action runs exactly once, and each poster's
// actions keep their order.
TEST_F(ThreadUtilityTest, ConcurrentPostsRacingDrainsAreNeverLost) {
  // With this thread recorded, the posters' calls are queued and their actions run only in the
  // drains below. So seen needs no lock: just this thread touches its lists.
  ThreadUtility::SetMainThreadId();
  constexpr int kPosters = 8;
  constexpr int kPostsEach = 2000;
  std::vector<std::vector<int>> seen(kPosters);
  std::atomic<int> finished{0};
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&, p] {
      // p and i are copied because the action may run after the loop has moved on or the poster
      // has returned; seen outlives both.
      for (int i = 0; i < kPostsEach; ++i) ThreadUtility::ExecuteOnMainThread([&seen, p, i] { seen[p].push_back(i); });
      finished.fetch_add(1);
    });
  }
  while (finished.load() < kPosters) ThreadUtility::InvokeAwaitingCallbacks();
  // The last poster may finish after the loop's last drain has taken its share, so actions can
  // still be queued here. Once the posters are joined nothing more is posted, and the final drain
  // collects what remains of the 16000.
  for (auto& poster : posters) poster.join();
  ThreadUtility::InvokeAwaitingCallbacks();

  for (int p = 0; p < kPosters; ++p) {
    ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(kPostsEach)) << "poster " << p;
    EXPECT_TRUE(std::is_sorted(seen[p].begin(), seen[p].end())) << "poster " << p;
  }
}

// How a worker's target ends, and what the thread reports.
struct ThreadCase {
  const char* name;
  void (*target)();
  const char* result;
  const char* error;  // the error line, or null when none is expected
};
void PrintTo(const ThreadCase& c, std::ostream* out) { *out << c.name; }

void Succeeds() {}
void Throws() { throw std::runtime_error("disk full"); }
void Aborts() { throw ThreadAbortException(); }
void AbortsWithCause() { throw ThreadAbortException(std::make_exception_ptr(std::runtime_error("cause"))); }

class RunMethodInThreadTest : public ThreadUtilityTest, public ::testing::WithParamInterface<ThreadCase> {};

TEST_P(RunMethodInThreadTest, LogsStartAndResultThenCallsBackOnTheWorker) {
  const ThreadCase& c = GetParam();
  ThreadUtility::SetMainThreadId();
  // A default id stands for no thread, so a completion that never ran is told apart from one that
  // ran on this thread. Join comes before the reads, so they do not race with the worker's write.
  std::thread::id completedOn;
  auto thread = ThreadUtility::RunMethodInThread("LoadFiles", c.target, [&] { completedOn = std::this_thread::get_id(); });
  EXPECT_EQ(thread.Name(), "LoadFiles");
  thread.Join();

  EXPECT_TRUE(log_.Has(LogKind::Info, "[Thread / LoadFiles] Started"));
  EXPECT_TRUE(log_.Has(LogKind::Info, std::string("[Thread / LoadFiles] Result: ") + c.result));
  // Only the start of the error line is compared, so more text may follow it. A case without an
  // error line must log no Error entry at all.
  if (c.error != nullptr) {
    EXPECT_TRUE(log_.HasPrefix(LogKind::Error, c.error)) << c.error;
  } else {
    EXPECT_EQ(log_.Count(LogKind::Error), 0);
  }
  EXPECT_NE(completedOn, std::thread::id{});
  EXPECT_NE(completedOn, std::this_thread::get_id());
}

// The last argument turns the case name into the test's suffix, such as AbortWithCause, so names
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Endings, RunMethodInThreadTest,
    ::testing::Values(ThreadCase{"Success", &Succeeds, "Success", nullptr},
                      ThreadCase{"Exception", &Throws, "Unexpected error", "Exception while executing thread:\ndisk full"},
                      ThreadCase{"Abort", &Aborts, "Aborted", "Thread aborted while executing LoadFiles"},
                      ThreadCase{"AbortWithCause", &AbortsWithCause, "Aborted with nested exception",
                                 "Thread aborted with nested exception while executing LoadFiles"}),
    [](const ::testing::TestParamInfo<ThreadCase>& info) { return std::string(info.param.name); });

// An empty target is logged as an error and the thread stops there: no start line, no result line
// and no call of the completion.
TEST_F(ThreadUtilityTest, NullTargetLogsAndEndsTheThread) {
  bool completed = false;
  ThreadUtility::RunMethodInThread("Nothing", {}, [&] { completed = true; }).Join();
  EXPECT_TRUE(log_.Has(LogKind::Error, "Target method passed to the thread is null"));
  EXPECT_FALSE(log_.HasPrefix(LogKind::Info, "[Thread / Nothing]"));
  EXPECT_FALSE(completed);
}

// An exception that leaves a thread's function ends the process through std::terminate, so the
// completion needs a guard as much as the target does. It is logged as an Exception entry with its
// bare text, while a failing target gives an Error entry with a prefix.
TEST_F(ThreadUtilityTest, ThrowingCompletionIsLoggedInsteadOfEndingTheProcess) {
  ThreadUtility::RunMethodInThread("Save", &Succeeds, [] { throw std::runtime_error("completion failed"); }).Join();
  EXPECT_TRUE(log_.Has(LogKind::Exception, "completion failed"));
}

TEST_F(ThreadUtilityTest, AsyncTargetIsAwaitedBeforeTheResultIsReported) {
  ::Engine::TaskSource<> source;
  std::atomic<bool> completed{false};
  auto thread = ThreadUtility::RunMethodInThreadAsync(
      "Download", [&] { return source.GetTask(); }, [&] { completed = true; });
  // The worker cannot report before the task completes, whenever this thread gets here.
  EXPECT_FALSE(completed.load());
  EXPECT_FALSE(log_.HasPrefix(LogKind::Info, "[Thread / Download] Result"));
  // This must come before Join: the worker is waiting for the task, so joining first would block
  // for good.
  source.SetResult();
  thread.Join();
  EXPECT_TRUE(completed.load());
  EXPECT_TRUE(log_.Has(LogKind::Info, "[Thread / Download] Result: Success"));
}

TEST_F(ThreadUtilityTest, FaultedAsyncTargetReportsAnUnexpectedError) {
  auto thread = ThreadUtility::RunMethodInThreadAsync("Download", [] {
    ::Engine::TaskSource<> source;
    // The source is destroyed when the target returns, so the returned task has to keep the
    // exception by itself.
    source.SetException(std::make_exception_ptr(std::runtime_error("server gone")));
    return source.GetTask();
  });
  thread.Join();
  EXPECT_TRUE(log_.Has(LogKind::Error, "Exception while executing thread:\nserver gone"));
  EXPECT_TRUE(log_.Has(LogKind::Info, "[Thread / Download] Result: Unexpected error"));
}

}  // namespace
}  // namespace Velmora

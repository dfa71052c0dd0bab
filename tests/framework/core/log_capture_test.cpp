#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/console.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora::Testing {
namespace {

// Plug-in workers log from threads of their own while the test reads the capture on the main
// thread, and a worker may still be inside a raise when the capture is destroyed.
TEST(LogCaptureTest, KeepsEveryEntryLoggedFromOtherThreadsAndOutlivesALateRaise) {
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 500;
  auto capture = std::make_unique<LogCapture>();
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([] {
      for (int i = 0; i < kLinesEach; ++i) Engine::Console::Info("worker line");
    });
  }
  std::size_t seen = 0;
  while (seen < static_cast<std::size_t>(kThreads * kLinesEach)) {
    const auto entries = capture->Entries();
    for (const auto& entry : entries) EXPECT_EQ(entry.message, "worker line");
    seen = entries.size();
  }
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(capture->Count(Engine::LogKind::Info), static_cast<std::size_t>(kThreads * kLinesEach));

  std::thread late([] {
    for (int i = 0; i < kLinesEach; ++i) Engine::Console::Info("late line");
  });
  capture.reset();
  late.join();
}

}  // namespace
}  // namespace Velmora::Testing

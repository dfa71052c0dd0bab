/*
 * Exercises the synchronous and asynchronous service base classes directly, without starting Core.
 * One subclass counts its hook calls, while the other stores the completion callbacks so that a
 * test decides when and with what result each answer arrives. The fixture collects console
 * warnings while a test runs, so the tests can check the state changes as well as the complaints
 * about calls made out of turn.
 */
#include "framework/core/services/core_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console.h"

namespace Velmora::Testing {
namespace {

class CountingService : public CoreService {
 public:
  int initializations = 0;
  int deinitializations = 0;

 protected:
  void OnInitialize() override { ++initializations; }
  void OnDeinitialize() override { ++deinitializations; }
};

class DeferredService : public AsyncCoreService {
 public:
  std::function<void(bool)> pendingInit;
  std::function<void()> pendingDeinit;

 protected:
  // Keeping the callback instead of calling it leaves the service between states until the test
  // runs it.
  void OnInitialize(std::function<void(bool)> done) override { pendingInit = std::move(done); }
  void OnDeinitialize(std::function<void()> done) override { pendingDeinit = std::move(done); }
};

class ServiceBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Console::SetEcho(false);
    Engine::Console::LogMessageReceived() += handler_;
  }
  void TearDown() override {
    // The handler captures this, so it has to be unsubscribed before the fixture is destroyed.
    Engine::Console::LogMessageReceived() -= handler_;
    Engine::Console::SetEcho(true);
  }
  std::vector<std::string> warnings;

 private:
  Engine::Console::MessageEvent::Handler handler_{[this](const std::string& message, const std::string&,
                                                         Engine::LogKind kind) {
    if (kind == Engine::LogKind::Warning) warnings.push_back(message);
  }};
};

TEST_F(ServiceBaseTest, SynchronousServiceInitialisesOnceAndWarnsOnRepeats) {
  CountingService service;
  // Deinitialising first only warns and does not reach the hook, so deinitializations is still 1
  // at the end.
  service.Deinitialize();
  service.Initialize();
  service.Initialize();
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(service.initializations, 1);
  service.Deinitialize();
  EXPECT_FALSE(service.IsInitialized());
  EXPECT_EQ(service.deinitializations, 1);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "Cannot deinitialize service of type 'Velmora.Testing.(anonymous namespace).CountingService'. "
                          "It is not initialized.",
                          "Cannot initialize service of type 'Velmora.Testing.(anonymous namespace).CountingService'. "
                          "It's already initialized.",
                      }));
}

TEST_F(ServiceBaseTest, AsynchronousServiceReportsThroughItsEvents) {
  DeferredService service;
  std::vector<std::string> events;
  service.WillInitialize() += Engine::Delegate<void()>([&] { events.push_back("will"); });
  service.InitializationSucceeded() += Engine::Delegate<void()>([&] { events.push_back("succeeded"); });
  service.InitializationFailed() += Engine::Delegate<void()>([&] { events.push_back("failed"); });
  service.Deinitialized() += Engine::Delegate<void()>([&] { events.push_back("deinitialized"); });

  service.Initialize();
  EXPECT_FALSE(service.IsInitialized());
  ASSERT_TRUE(service.pendingInit);
  // A failed answer leaves the service uninitialised but open to another Initialize. That second
  // call raises WillInitialize again, hence the two "will" entries in the expected list.
  service.pendingInit(false);
  EXPECT_FALSE(service.IsInitialized());
  service.Initialize();
  service.pendingInit(true);
  EXPECT_TRUE(service.IsInitialized());
  service.Deinitialize();
  service.pendingDeinit();
  EXPECT_FALSE(service.IsInitialized());
  EXPECT_EQ(events, (std::vector<std::string>{"will", "failed", "will", "succeeded", "deinitialized"}));
}

TEST_F(ServiceBaseTest, AsynchronousDeinitialiseWhenNotInitialisedStillReportsDone) {
  DeferredService service;
  int deinitialized = 0;
  service.Deinitialized() += Engine::Delegate<void()>([&] { ++deinitialized; });
  // Nothing was initialised, so OnDeinitialize is not reached and pendingDeinit stays empty.
  // Deinitialized is raised all the same, so a caller waiting for the event gets its answer.
  service.Deinitialize();
  EXPECT_EQ(deinitialized, 1);
  EXPECT_FALSE(service.pendingDeinit);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace Velmora::Testing

/*
 * Checks the order, identity and lifetime rules of events and delegates by letting handlers write
 * to a local log or counter and comparing the result after each raise. Bound methods go through
 * Recorder, which tags its entries with its own name, while lambdas cover handlers that change the
 * event or throw. The later tests pair an event with the Connection returned by Connect, and
 * LockedEvent gets its own check for handlers added during a raise. Each test builds its own
 * event, so nothing carries over between them.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

// The log is borrowed and must outlive the recorder. Two recorders share one log, which is what
// makes the order across objects visible.
struct Recorder {
  std::vector<std::string>* log;
  std::string name;
  void OnRaised(int value) { log->push_back(name + ":" + std::to_string(value)); }
  void OnOther(int value) { log->push_back(name + "-other:" + std::to_string(value)); }
};

TEST(EventTest, HandlersRunInSubscriptionOrderAndDuplicatesRunTwice) {
  std::vector<std::string> log;
  Recorder a{&log, "a"}, b{&log, "b"};
  Event<int> event;
  event += Bind(&a, &Recorder::OnRaised);
  event += Bind(&b, &Recorder::OnRaised);
  event += Bind(&a, &Recorder::OnRaised);
  event.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
}

TEST(EventTest, RemoveTakesTheLastMatchingEntryOnly) {
  std::vector<std::string> log;
  Recorder a{&log, "a"}, b{&log, "b"};
  Event<int> event;
  event += Bind(&a, &Recorder::OnRaised);
  event += Bind(&b, &Recorder::OnRaised);
  event += Bind(&a, &Recorder::OnRaised);
  event += Bind(&b, &Recorder::OnRaised);
  // The list is a, b, a, b here. Taking out the last a leaves a, b, b, while taking out the first
  // would leave b, a, b, so the log shows which entry went.
  event -= Bind(&a, &Recorder::OnRaised);
  event.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2", "b:2"}));
}

TEST(EventTest, DelegatesCompareByObjectAndMethod) {
  std::vector<std::string> log;
  Recorder a{&log, "a"}, b{&log, "b"};
  EXPECT_EQ(Bind(&a, &Recorder::OnRaised), Bind(&a, &Recorder::OnRaised));
  EXPECT_FALSE(Bind(&a, &Recorder::OnRaised) == Bind(&b, &Recorder::OnRaised));
  EXPECT_FALSE(Bind(&a, &Recorder::OnRaised) == Bind(&a, &Recorder::OnOther));

  auto lambda = [](int) {};
  // Wrapping the same lambda twice gives two unequal delegates, but a copy equals its source. A
  // lambda handler that must be removed later therefore has to be kept as a delegate.
  Delegate<void(int)> first(lambda), second(lambda);
  Delegate<void(int)> copy = first;
  EXPECT_EQ(first, copy);
  EXPECT_FALSE(first == second);

  Event<int> event;
  event += Bind(&a, &Recorder::OnRaised);
  event -= Bind(&b, &Recorder::OnRaised);  // not subscribed: nothing happens
  event -= Bind(&a, &Recorder::OnOther);
  EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, RaiseWorksOnASnapshot) {
  Event<> event;
  std::vector<std::string> log;
  Delegate<void()> late([&] { log.push_back("late"); });
  Delegate<void()> second([&] { log.push_back("second"); });
  event += Delegate<void()>([&] {
    log.push_back("first");
    event += late;      // added during the raise: runs from the next raise on
    event -= second;    // removed during the raise: this raise still calls it
  });
  event += second;
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  log.clear();
  // The first handler runs again and adds late a second time, but that entry waits in turn, so
  // late is logged once.
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(EventTest, RaiseWithoutHandlersDoesNothing) {
  Event<int, std::string> event;
  EXPECT_NO_THROW(event.Raise(1, "x"));
  EXPECT_TRUE(event.Empty());
}

TEST(EventTest, AThrowingHandlerEndsTheRaiseAndReachesTheRaiser) {
  Event<> event;
  bool laterRan = false;
  event += Delegate<void()>([] { throw std::runtime_error("handler failed"); });
  event += Delegate<void()>([&] { laterRan = true; });
  EXPECT_THROW(event.Raise(), std::runtime_error);
  EXPECT_FALSE(laterRan);
}

TEST(EventTest, ConnectionRemovesItsHandlerWhenDestroyed) {
  Event<int> event;
  int calls = 0;
  {
    Connection connection = event.Connect([&](int) { ++calls; });
    event.Raise(1);
    EXPECT_TRUE(connection.Connected());
  }
  event.Raise(2);
  EXPECT_EQ(calls, 1);
}

TEST(EventTest, ConnectionFollowsAMovedEventAndOutlivesADestroyedOne) {
  int calls = 0;
  Connection connection;
  {
    Event<> original;
    connection = original.Connect([&] { ++calls; });
    Event<> moved(std::move(original));
    moved.Raise();
    connection.Disconnect();
    moved.Raise();
    // The connection is declared outside the block, so this handler's event dies first. It never
    // fires, which keeps calls at the 1 from the first raise.
    connection = moved.Connect([&] { ++calls; });
  }
  EXPECT_FALSE(connection.Connected());
  connection.Disconnect();  // the event is gone: nothing to do, nothing to crash
  EXPECT_EQ(calls, 1);
}

TEST(LockedEventTest, HandlersAddedFromAHandlerWaitForTheNextRaise) {
  LockedEvent<int> event;
  std::vector<int> seen;
  event += Delegate<void(int)>([&](int v) {
    seen.push_back(v);
    if (v == 1) event += Delegate<void(int)>([&](int w) { seen.push_back(w * 10); });
  });
  // Logs 1 and adds the second handler from inside the first. Had that handler joined the running
  // raise, a 10 would follow the 1.
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 20}));
}

}  // namespace
}  // namespace Engine

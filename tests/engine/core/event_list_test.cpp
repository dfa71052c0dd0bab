// The handler list under many subscriptions: the same order, duplicate, removal and snapshot rules
// as a plain copied list, however entries are kept and swept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace Engine {
namespace {

struct Listener {
  std::vector<int>* calls;
  int id;
  // Run once by the next handler called, before it records itself.
  std::function<void()>* onNextCall = nullptr;
  void OnRaised() {
    if (onNextCall != nullptr && *onNextCall) std::exchange(*onNextCall, nullptr)();
    calls->push_back(id);
  }
};

// The rules written the plainest way: a list copied on every change, raised over a copy.
struct ReferenceEvent {
  std::vector<int> handlers;
  void Add(int id) { handlers.push_back(id); }
  void Remove(int id) {
    auto it = std::find(handlers.rbegin(), handlers.rend(), id);
    if (it != handlers.rend()) handlers.erase(std::next(it).base());
  }
};

// Random adds, removals, raises and changes made from inside a raise, on an event and on the
// reference, with few distinct listeners so that duplicates and removals of absent ones are common.
// Enough removals for removed entries to be swept out many times over.
TEST(EventListTest, ManyChangesAndRaisesMatchAPlainCopiedList) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    std::mt19937 random(seed);
    std::vector<int> calls;
    std::function<void()> onNextCall;
    std::vector<Listener> listeners;
    const int distinct = 1 + static_cast<int>(seed * 7 % 40);
    for (int id = 0; id < distinct; ++id) listeners.push_back({&calls, id, &onNextCall});
    Event<> event;
    ReferenceEvent reference;
    auto pick = [&] { return static_cast<int>(random() % distinct); };

    for (int step = 0; step < 4000; ++step) {
      const auto action = random() % 10;
      if (action < 5) {
        const int id = pick();
        event += Bind(&listeners[id], &Listener::OnRaised);
        reference.Add(id);
      } else if (action < 9) {
        const int id = pick();
        event -= Bind(&listeners[id], &Listener::OnRaised);
        reference.Remove(id);
      } else {
        // The first handler called removes two and adds one: the raise still calls what it began
        // with, the next one sees the change.
        const int removedA = pick(), removedB = pick(), added = pick();
        onNextCall = [&, removedA, removedB, added] {
          event -= Bind(&listeners[removedA], &Listener::OnRaised);
          event -= Bind(&listeners[removedB], &Listener::OnRaised);
          event += Bind(&listeners[added], &Listener::OnRaised);
        };
        calls.clear();
        event.Raise();
        ASSERT_EQ(calls, reference.handlers) << "seed " << seed << " step " << step;
        if (!onNextCall) {
          reference.Remove(removedA);
          reference.Remove(removedB);
          reference.Add(added);
        }
        onNextCall = nullptr;
      }
      ASSERT_EQ(event.Count(), reference.handlers.size()) << "seed " << seed << " step " << step;
    }
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, reference.handlers) << "seed " << seed;
  }
}

TEST(EventListTest, RaisesMadeDuringChangesCallExactlyTheHandlersOfTheirOwnStart) {
  std::vector<int> calls;
  std::vector<Listener> listeners;
  for (int id = 0; id < 100; ++id) listeners.push_back({&calls, id});
  Event<> event;
  for (auto& listener : listeners) event += Bind(&listener, &Listener::OnRaised);
  // Inside the outer raise: remove most of the handlers, raise again (the inner raise sees the
  // removals), then add new ones.
  bool nested = false;
  Delegate<void()> reentrant([&] {
    if (nested) return;
    nested = true;
    for (int id = 0; id < 90; ++id) event -= Bind(&listeners[id], &Listener::OnRaised);
    calls.push_back(-1);
    event.Raise();
    calls.push_back(-2);
    for (int id = 0; id < 5; ++id) event += Bind(&listeners[id], &Listener::OnRaised);
  });
  event.Add(reentrant);
  event.Raise();

  std::vector<int> expected;
  for (int id = 0; id < 100; ++id) expected.push_back(id);
  expected.push_back(-1);
  for (int id = 90; id < 100; ++id) expected.push_back(id);  // the inner raise: the survivors and the reentrant one
  expected.push_back(-2);
  EXPECT_EQ(calls, expected);

  calls.clear();
  nested = true;
  event.Raise();
  std::vector<int> after;
  for (int id = 90; id < 100; ++id) after.push_back(id);
  for (int id = 0; id < 5; ++id) after.push_back(id);
  EXPECT_EQ(calls, after);
}

TEST(EventListTest, AHandlerMayAddManyHandlersAndKeepUsingItsOwnState) {
  Event<> event;
  int added = 0;
  std::vector<std::string> log;
  // Small captures, kept inside the delegate itself: a list that moved its entries would pull the
  // running handler's state away from under it.
  event += Delegate<void()>([&event, &log] {
    for (int i = 0; i < 200; ++i) event += Delegate<void()>([&log] { log.push_back("added"); });
    log.push_back("adder");
  });
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
  added = static_cast<int>(event.Count());
  EXPECT_EQ(added, 201);
}

TEST(EventListTest, AHandlerMayDestroyTheEventItIsRaisedFrom) {
  auto event = std::make_unique<Event<>>();
  std::vector<std::string> log;
  *event += Delegate<void()>([&] { log.push_back("first"); });
  *event += Delegate<void()>([&] {
    log.push_back("destroyer");
    event.reset();
  });
  *event += Delegate<void()>([&] { log.push_back("last"); });
  event->Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "destroyer", "last"}));
}

TEST(EventListTest, ClearDuringARaiseLetsTheRaiseFinishAndStartsEmpty) {
  Event<> event;
  std::vector<std::string> log;
  event += Delegate<void()>([&] {
    log.push_back("clearer");
    event.Clear();
    event += Delegate<void()>([&] { log.push_back("after clear"); });
  });
  event += Delegate<void()>([&] { log.push_back("second"); });
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"clearer", "second"}));
  log.clear();
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"after clear"}));
}

TEST(EventListTest, ACopyHasItsOwnListAndARemovedHandlerIsLetGo) {
  std::vector<int> calls;
  Listener a{&calls, 1}, b{&calls, 2};
  Event<> original;
  for (int i = 0; i < 40; ++i) original += Bind(i % 2 == 0 ? &a : &b, &Listener::OnRaised);
  for (int i = 0; i < 30; ++i) original -= Bind(&a, &Listener::OnRaised);  // all 20 of a's, and 10 of nothing
  Event<> copy = original;
  copy -= Bind(&b, &Listener::OnRaised);
  EXPECT_EQ(original.Count(), 20u);
  EXPECT_EQ(copy.Count(), 19u);

  // A removed functor's captures are released when no raise holds it.
  auto token = std::make_shared<int>(0);
  Delegate<void()> holder([token] {});
  original += holder;
  EXPECT_EQ(token.use_count(), 3);  // the local, the delegate, the event's entry
  original -= holder;
  EXPECT_EQ(token.use_count(), 2);
}

}  // namespace
}  // namespace Engine

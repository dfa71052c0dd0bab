#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/event.h"

namespace {

struct Listener {
  int total = 0;
  void OnValue(int value) { total += value; }
};

void BM_EventRaise(benchmark::State& state) {
  const auto handlerCount = static_cast<std::size_t>(state.range(0));
  std::vector<Listener> listeners(handlerCount);
  Engine::Event<int> event;
  for (auto& listener : listeners) event += Engine::Bind(&listener, &Listener::OnValue);
  for (auto _ : state) {
    event.Raise(1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventRaise)->Arg(0)->Arg(1)->Arg(8)->Arg(1000);

// One add and one remove of the same handler, on an event that already holds `range` others: both
// cost the same whatever the number of others.
void BM_EventAddRemove(benchmark::State& state) {
  const auto handlerCount = static_cast<std::size_t>(state.range(0));
  std::vector<Listener> listeners(handlerCount + 1);
  Engine::Event<int> event;
  for (std::size_t i = 0; i < handlerCount; ++i) event += Engine::Bind(&listeners[i], &Listener::OnValue);
  auto handler = Engine::Bind(&listeners.back(), &Listener::OnValue);
  for (auto _ : state) {
    event += handler;
    event -= handler;
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EventAddRemove)->Arg(0)->Arg(8)->Arg(10000);

void BM_EventConnectDisconnect(benchmark::State& state) {
  Listener listener;
  Engine::Event<int> event;
  for (auto _ : state) {
    auto connection = event.Connect(Engine::Bind(&listener, &Listener::OnValue));
    benchmark::DoNotOptimize(connection);
  }
}
BENCHMARK(BM_EventConnectDisconnect);

// `range` subscriptions of distinct listeners to a fresh event (a scene's worth of components
// subscribing as they are created). The figure to hold: 10,000 in well under 5 ms.
void BM_EventSubscribeMany(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<Listener> listeners(count);
  for (auto _ : state) {
    Engine::Event<int> event;
    for (auto& listener : listeners) event += Engine::Bind(&listener, &Listener::OnValue);
    benchmark::DoNotOptimize(event);
    state.PauseTiming();
    event.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_EventSubscribeMany)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same through scoped connections, each ending with its owner.
void BM_EventConnectMany(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<Listener> listeners(count);
  std::vector<Engine::Connection> connections;
  connections.reserve(count);
  for (auto _ : state) {
    Engine::Event<int> event;
    for (auto& listener : listeners) connections.push_back(event.Connect(Engine::Bind(&listener, &Listener::OnValue)));
    state.PauseTiming();
    connections.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_EventConnectMany)->Arg(10000)->Unit(benchmark::kMillisecond);

// Subscribing all, then unsubscribing all in a random order, as components disabled one by one.
void BM_EventSubscribeThenRemoveShuffled(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<Listener> listeners(count);
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  for (auto _ : state) {
    Engine::Event<int> event;
    for (auto& listener : listeners) event += Engine::Bind(&listener, &Listener::OnValue);
    for (std::size_t i : order) event -= Engine::Bind(&listeners[i], &Listener::OnValue);
    benchmark::DoNotOptimize(event);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count) * 2);
}
BENCHMARK(BM_EventSubscribeThenRemoveShuffled)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What one writes by hand instead: a vector of std::function, beside ours in the same run. It has
// no removal by handler, no duplicates rule and no safe raise; its add is the floor.
void BM_PlainFunctionVectorSubscribeMany(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<Listener> listeners(count);
  for (auto _ : state) {
    std::vector<std::function<void(int)>> handlers;
    for (auto& listener : listeners) handlers.emplace_back([&listener](int value) { listener.OnValue(value); });
    benchmark::DoNotOptimize(handlers);
    state.PauseTiming();
    handlers.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_PlainFunctionVectorSubscribeMany)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The plain vector's removal: find the entry and erase it, shifting the rest.
void BM_PlainFunctionVectorSubscribeThenRemoveShuffled(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<Listener> listeners(count);
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  for (auto _ : state) {
    std::vector<std::pair<Listener*, std::function<void(int)>>> handlers;
    for (auto& listener : listeners) {
      handlers.emplace_back(&listener, [&listener](int value) { listener.OnValue(value); });
    }
    for (std::size_t i : order) {
      auto it = std::find_if(handlers.rbegin(), handlers.rend(), [&](const auto& h) { return h.first == &listeners[i]; });
      handlers.erase(std::next(it).base());
    }
    benchmark::DoNotOptimize(handlers);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count) * 2);
}
BENCHMARK(BM_PlainFunctionVectorSubscribeThenRemoveShuffled)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>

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
BENCHMARK(BM_EventRaise)->Arg(0)->Arg(1)->Arg(8);

// One add and one remove of the same handler, on an event that already holds `range` others: the
// copy-on-write list makes both cost a list copy.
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
BENCHMARK(BM_EventAddRemove)->Arg(0)->Arg(8);

void BM_EventConnectDisconnect(benchmark::State& state) {
  Listener listener;
  Engine::Event<int> event;
  for (auto _ : state) {
    auto connection = event.Connect(Engine::Bind(&listener, &Listener::OnValue));
    benchmark::DoNotOptimize(connection);
  }
}
BENCHMARK(BM_EventConnectDisconnect);

}  // namespace

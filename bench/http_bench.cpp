// Round trips through the engine's HTTP client against a peer on 127.0.0.1, measured from the
// caller's send to the outcome's arrival through the main-thread queue.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/net/http_client.h"
#include "tests/peers/http_peer.h"
#include "tests/peers/main_thread_pump.h"

namespace {

using Engine::HttpClient;
using Engine::HttpRequest;
using Engine::HttpResult;

bool RoundTrip(HttpClient& client, HttpRequest request) {
  std::optional<HttpResult> result;
  client.Send(std::move(request), [&](const HttpResult& r) { result = r; });
  return TestPeers::PumpMainThreadUntil([&] { return result.has_value(); }) && result->Ok();
}

void BM_GetRoundTrip(benchmark::State& state) {
  Engine::SetMainThread();
  Engine::Console::SetEcho(false);
  TestPeers::HttpPeer peer;
  peer.Reply("GET", "/time", TestPeers::HttpReply::Text("1700000000"));
  HttpClient client;
  for (auto _ : state) {
    if (!RoundTrip(client, HttpRequest::Get(peer.Url("/time")))) state.SkipWithError("exchange failed");
  }
}
BENCHMARK(BM_GetRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_PostJsonRoundTrip(benchmark::State& state) {
  Engine::SetMainThread();
  Engine::Console::SetEcho(false);
  TestPeers::HttpPeer peer;
  peer.Reply("POST", "/api/event", TestPeers::HttpReply::Json("{\"ok\":true}"));
  HttpClient client;
  const std::string body(static_cast<std::size_t>(state.range(0)), 'j');
  for (auto _ : state) {
    if (!RoundTrip(client, HttpRequest::Post(peer.Url("/api/event"), body, "application/json"))) {
      state.SkipWithError("exchange failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostJsonRoundTrip)->Arg(256)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond);

void BM_DownloadToFile(benchmark::State& state) {
  Engine::SetMainThread();
  Engine::Console::SetEcho(false);
  TestPeers::HttpPeer peer;
  peer.Reply("GET", "/creative.mp4", TestPeers::HttpReply::Text(std::string(static_cast<std::size_t>(state.range(0)), 'v')));
  const auto folder = std::filesystem::temp_directory_path() / ("rope-duel-http-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  HttpClient client;
  for (auto _ : state) {
    if (!RoundTrip(client, HttpRequest::Download(peer.Url("/creative.mp4"), folder / "creative.mp4"))) {
      state.SkipWithError("download failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_DownloadToFile)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

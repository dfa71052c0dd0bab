// Round trips through the engine's HTTP client against a peer on 127.0.0.1, measured in wall time
// from the caller's send to the outcome's arrival through the main-thread queue, beside libcurl's
// own blocking transfer of the same exchange. The main thread polls its queue without sleeping, so
// the figure is the client's and not the poll's.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/net/http_client.h"
#include "tests/peers/http_peer.h"

namespace {

using Engine::HttpClient;
using Engine::HttpRequest;
using Engine::HttpResult;

bool RoundTrip(HttpClient& client, HttpRequest request) {
  std::optional<HttpResult> result;
  client.Send(std::move(request), [&](const HttpResult& r) { result = r; });
  while (!result) {
    Engine::DrainMainThreadQueue();
    if (!result) std::this_thread::yield();
  }
  return result->Ok();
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
BENCHMARK(BM_GetRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// libcurl alone: one easy handle reused, so its connection is kept alive as the client's is.
void BM_RawCurlGetRoundTrip(benchmark::State& state) {
  TestPeers::HttpPeer peer;
  peer.Reply("GET", "/time", TestPeers::HttpReply::Text("1700000000"));
  const std::string url = peer.Url("/time");
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
  for (auto _ : state) {
    long status = 0;
    if (curl_easy_perform(easy) != CURLE_OK || curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
        status != 200) {
      state.SkipWithError("exchange failed");
    }
  }
  curl_easy_cleanup(easy);
}
BENCHMARK(BM_RawCurlGetRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
BENCHMARK(BM_PostJsonRoundTrip)->Arg(256)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
BENCHMARK(BM_DownloadToFile)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

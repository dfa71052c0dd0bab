#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/net/http_client.h"
#include "tests/peers/http_peer.h"
#include "tests/peers/main_thread_pump.h"

namespace Engine {

inline void PrintTo(HttpErrorKind kind, std::ostream* os) { *os << ToString(kind); }

// A real peer on 127.0.0.1, a real client and a fresh folder. The client is declared after the peer
// so it ends first: its kept-alive connections close and the peer's end does not wait on them.
class HttpClientFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMainThread();
    Console::SetEcho(false);
    DrainMainThreadQueue();  // nothing left over from another test may answer for this one
    std::random_device seed;
    folder_ = std::filesystem::temp_directory_path() / ("rope-duel-http-" + std::to_string(seed()));
    std::filesystem::create_directories(folder_);
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    Console::SetEcho(true);
  }

  // Sends and pumps the main-thread queue until the outcome arrives (or fails the test).
  HttpResult Exchange(HttpRequest request, HttpClient::ProgressHandler onProgress = {}) {
    std::optional<HttpResult> result;
    client_.Send(std::move(request), [&](const HttpResult& r) { result = r; }, std::move(onProgress));
    EXPECT_TRUE(TestPeers::PumpMainThreadUntil([&] { return result.has_value(); })) << "no outcome arrived";
    return result.value_or(HttpResult{});
  }

  std::filesystem::path Path(const std::string& name) const { return folder_ / name; }

  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    return names;
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // Bytes that differ along the body, so a lost or repeated chunk shows.
  static std::string Pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return text;
  }

  TestPeers::HttpPeer peer_;
  HttpClient client_;
  std::filesystem::path folder_;
};

}  // namespace Engine

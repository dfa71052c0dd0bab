/*
 * Gives asset tests a private folder on disk and a known main-thread state. The constructor points
 * the data directory at a randomly named temporary folder and empties callback queues that may
 * hold work from earlier tests; the destructor clears the settings again and deletes the folder.
 * The helpers take paths relative to the persistent data path and build or inspect cache entries
 * there.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/app_paths.h"
#include "engine/core/file_times.h"
#include "engine/core/main_thread.h"
#include "framework/core/threading/thread_utility.h"
#include "framework/core/utility/app_environment.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora::Assets::Testing {

namespace fs = std::filesystem;

// A fresh persistent-data folder and the test thread as the main thread.
class AssetsFolderTest : public ::testing::Test {
 protected:
  AssetsFolderTest() {
    std::random_device seed;
    root_ = fs::temp_directory_path() / ("assets-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(root_ / "data");
    ::Engine::AppPaths::SetDataDirectory(root_ / "data");
    // Has to follow SetDataDirectory: the environment keeps cached values, and At builds its paths
    // from them.
    Runtime::AppEnvironment::CacheRuntimeValues();
    ::Engine::SetMainThread();
    ::Engine::DrainMainThreadQueue();
    ThreadUtility::SetMainThreadId();
    ThreadUtility::InvokeAwaitingCallbacks();
  }
  ~AssetsFolderTest() override {
    ::Engine::DrainMainThreadQueue();
    ThreadUtility::Reset();
    ::Engine::AppPaths::SetDataDirectory(std::nullopt);
    Runtime::AppEnvironment::CacheRuntimeValues();
    // With an error code remove_all does not throw on a filesystem error, which inside a
    // destructor would end the test process.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path Persistent() const { return fs::path(Runtime::AppEnvironment::PersistentDataPath()); }
  fs::path At(const std::string& relative) const { return Persistent() / relative; }
  void Write(const std::string& relative, const std::string& content) const {
    fs::create_directories(At(relative).parent_path());
    std::ofstream(At(relative), std::ios::binary) << content;
  }
  std::string Read(const std::string& relative) const {
    // A missing file reads as an empty string, so use Has to tell it from an empty file.
    std::ifstream in(At(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Has(const std::string& relative) const { return fs::exists(At(relative)); }
  // A cache entry as a download leaves it: the data file and its sidecar.
  void WriteEntry(const std::string& base, std::uint32_t version, const std::string& extension = "",
                  const std::string& content = "data") const {
    Write(base + extension, content);
    // The sidecar is named after the base without the data file's extension: for Temp/recent_1
    // with .mp4 the pair is Temp/recent_1.mp4 and Temp/recent_1.meta.
    Write(base + ".meta", "{\"fileVersion\":" + std::to_string(version) + ",\"fileExtension\":\"" + extension + "\"}");
  }
  void SetLastUse(const std::string& relative, std::chrono::system_clock::time_point when) const {
    ASSERT_TRUE(::Engine::FileTimes::SetLastAccess(At(relative), when)) << relative;
  }

  Velmora::Testing::LogCapture logs_;
  fs::path root_;
};

}  // namespace Velmora::Assets::Testing

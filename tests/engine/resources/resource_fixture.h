/*
 * Gives a test its own temporary resources folder and records what the console logs meanwhile.
 * SetUp redirects AppPaths and subscribes to the console, and TearDown undoes both, so a derived
 * fixture that overrides either must call this version. Tests fill the folder with Write and check
 * entries through Logs or OnlyLog.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"

namespace Engine::Testing {

// A fresh resources folder for one test, with the console's entries captured.
class ResourceFixture : public testing::Test {
 protected:
  struct Entry {
    std::string message;
    LogKind kind;
  };

  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, which afterwards
    // holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "resources-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    AppPaths::SetResourcesDirectory(root);
    Console::SetEcho(false);
    Console::LogMessageReceived() += Bind(this, &ResourceFixture::OnLog);
  }

  // Unsubscribes first, because the handler points at this fixture, which is about to be
  // destroyed.
  void TearDown() override {
    Console::LogMessageReceived() -= Bind(this, &ResourceFixture::OnLog);
    Console::SetEcho(true);
    AppPaths::SetResourcesDirectory(std::nullopt);
    std::filesystem::remove_all(root);
  }

  // An ofstream does not create folders, so the parents are made first. The temporary stream
  // closes at the end of its statement, leaving the file complete on return.
  void Write(const std::string& relative, const std::string& content) {
    auto file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

  // Returns a copy, so callers can walk it without holding the lock.
  std::vector<Entry> Logs() {
    std::lock_guard lock(mutex);
    return logs;
  }

  // The one logged entry's text; fails the test when there is not exactly one.
  std::string OnlyLog(LogKind kind) {
    auto entries = Logs();
    EXPECT_EQ(entries.size(), 1u);
    if (entries.size() != 1) return {};
    EXPECT_EQ(entries[0].kind, kind);
    return entries[0].message;
  }

  std::filesystem::path root;

 private:
  void OnLog(const std::string& message, const std::string&, LogKind kind) {
    std::lock_guard lock(mutex);
    logs.push_back({message, kind});
  }

  std::mutex mutex;
  std::vector<Entry> logs;
};

}  // namespace Engine::Testing

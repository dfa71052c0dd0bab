/*
 * Gives each plug-in test its own temporary data folder, freshly registered plug-ins and a
 * captured log, and takes them down again afterwards. Plug-ins, settings, the data directory and
 * the main-thread queue are shared by the whole process, so the order of setup and teardown in
 * PluginTest matters. Derived fixtures call a plug-in, wait with PumpUntil, then look at heard_,
 * the log or the files.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "platform/desktop/desktop_plugins.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/native/native_class.h"
#include "platform/native/native_listener.h"
#include "tests/engine/core/log_capture.h"
#include "tests/peers/main_thread_pump.h"

namespace Platform::Testing {

// A fresh data folder, registered plug-ins with no state, no test settings and the console captured.
class PluginTest : public ::testing::Test {
 protected:
  PluginTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "platform-test-XXXXXX").string();
    // Replaces the X characters in place with a unique ending and creates the folder, so it needs
    // the string's own writable buffer.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    // Set before the plug-ins are registered, so they never start on the real data folder.
    Engine::AppPaths::SetDataDirectory(root_);
    RegisterDesktopPlugins();
  }

  // Members of the derived fixture are already gone here. The plug-ins are reset before the queue
  // is drained, so what they left behind runs now and not in the next test.
  ~PluginTest() override {
    ResetDesktopPlugins();
    DesktopSettings::ClearForTests();
    Engine::DrainMainThreadQueue();
    Engine::AppPaths::SetDataDirectory(std::nullopt);
    std::error_code error;
    // The form with an error code reports failure without throwing; an exception leaving a
    // destructor would end the test program.
    std::filesystem::remove_all(root_, error);
  }

  static std::filesystem::path DataPath() { return Engine::AppPaths::PersistentDataPath(); }

  // Makes missing parent folders and replaces the whole file. Binary mode keeps the bytes exactly
  // as given.
  static void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  // A file that cannot be opened gives an empty string, the same as an empty file.
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A final newline adds no empty line: "a\nb\n" gives two entries.
  static std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Searches everything captured since the fixture began, so an earlier message with the same text
  // also counts.
  bool LoggedContaining(const std::string& part) const {
    for (const auto& entry : logs_.Entries()) {
      if (entry.message.find(part) != std::string::npos) return true;
    }
    return false;
  }

  template <typename Predicate>
  static bool PumpUntil(Predicate done) {
    return TestPeers::PumpMainThreadUntil(done);
  }

  // A listener that records every callback it receives, by name, with its arguments.
  struct Heard {
    std::string callback;
    NativeArgs args;
    std::thread::id thread;  // the test's own thread when the answer came through the main-thread queue
  };
  // The callbacks hold a plain pointer to the fixture. The caller must keep the returned listener,
  // because one that has been released is no longer called.
  NativeListenerPtr RecordingListener(const std::string& interfaceName, const std::vector<std::string>& callbacks) {
    auto listener = NativeListener::Create(interfaceName);
    for (const auto& name : callbacks) {
      listener->On(name, [this, name](const NativeArgs& args) {
        heard_.push_back({name, args, std::this_thread::get_id()});
      });
    }
    return listener;
  }

  std::vector<Heard> heard_;

 private:
  // First, so it hears the plug-ins from their start to their reset in the destructor.
  Engine::Testing::LogCapture logs_;
  // Kept so that the destructor removes exactly the folder this test created.
  std::filesystem::path root_;
};

// Sets an environment variable for one scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
    setenv(name_.c_str(), value.c_str(), 1);
  }
  // Unsets the variable and does not bring back a value it had before.
  ~ScopedEnvironment() { unsetenv(name_.c_str()); }
  // A copy would unset the variable when it ended, while the first object was still in scope.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
};

}  // namespace Platform::Testing

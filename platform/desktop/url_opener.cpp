#include "platform/desktop/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/console.h"
#include "engine/core/run_state.h"

extern char** environ;

namespace Platform {
namespace {

// The store's own scheme opens the store app on a product page (the promoted apps' store links).
constexpr std::string_view kSchemes[] = {"http://", "https://", "market://"};
constexpr const char* kRefused =
    "Not opening the address: only http://, https:// and market:// addresses are opened: ";

struct LauncherSlot {
  std::mutex mutex;
  UrlOpener::Launcher launcher;
};

LauncherSlot& Slot() {
  static LauncherSlot slot;
  // A launcher set for a run (a test's) does not outlive it.
  [[maybe_unused]] static const bool forgottenWithTheRun = (::Engine::RunState::Add("Platform.UrlOpener", [] {
                                                              std::lock_guard lock(slot.mutex);
                                                              slot.launcher = {};
                                                            }),
                                                            true);
  return slot;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// What goes into the log of a refused address: control characters would break the line.
std::string Printable(std::string_view url) {
  constexpr std::size_t kMaxShown = 200;
  std::string shown;
  for (char c : url.substr(0, kMaxShown)) {
    shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  }
  if (url.size() > kMaxShown) shown += "...";
  return "\"" + shown + "\"";
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
  std::size_t schemeLength = 0;
  for (auto scheme : kSchemes) {
    if (StartsWithNoCase(url, scheme)) schemeLength = scheme.size();
  }
  if (schemeLength == 0 || url.size() == schemeLength) return false;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  return true;
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsOpenable(url)) {
    Engine::Console::Warning(kRefused + Printable(url));
    return false;
  }
  Launcher launcher;
  {
    auto& slot = Slot();
    std::lock_guard lock(slot.mutex);
    launcher = slot.launcher;
  }
  const std::vector<std::string> arguments{kProgram, url};
  return launcher ? launcher(arguments) : Spawn(arguments);
}

UrlOpener::Launcher UrlOpener::SetLauncher(Launcher launcher) {
  auto& slot = Slot();
  std::lock_guard lock(slot.mutex);
  std::swap(slot.launcher, launcher);
  return launcher;
}

bool UrlOpener::Spawn(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  std::vector<std::string> owned = arguments;
  std::vector<char*> argv;
  for (auto& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    Engine::Console::Warning("Could not start " + arguments[0] + " to open an address: " + std::strerror(error));
    return false;
  }
  // xdg-open hands the address to the browser and ends; waiting for it off the main thread keeps
  // no zombie behind without touching the process's SIGCHLD disposition.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace Platform

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Opens web addresses in the desktop's browser. Only http://, https:// and the store's market://
// addresses are handed on,
// and always as one argument of "xdg-open" started without a shell, so an address can never become
// a command or an option.
class UrlOpener {
 public:
  static constexpr const char* kProgram = "xdg-open";

  // Starts a program from its argument list (the program's name first); false when it could not.
  using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

  // Whether the address may be opened: an http, https or market scheme, something after it, and no
  // whitespace or control characters.
  static bool IsOpenable(std::string_view url);

  // Refuses (with a log line) what IsOpenable refuses; false when refused or not started.
  static bool Open(const std::string& url);

  // Tests put a recorder here so no browser starts; an empty launcher restores the real one.
  // Returns the launcher that was in place.
  static Launcher SetLauncher(Launcher launcher);

  // The real launcher: posix_spawnp, the child reaped on a detached thread.
  static bool Spawn(const std::vector<std::string>& arguments);
};

}  // namespace Platform

/*
 * Reads an address from the desktop settings and returns it only if it passes a check of its
 * characters, scheme and host. An unset address and a refused one both come back as nullopt, but
 * the refused one also leaves a warning in the console.
 */
#include "sdk/ads/utils/endpoint.h"

#include <cctype>
#include <mutex>
#include <set>

#include "engine/core/console.h"
#include "platform/desktop/desktop_settings.h"

namespace Tallwick::Zestplay::Utils {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  if (!host.starts_with("127.")) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return dots == 3;
}

void WarnOnce(const std::string& message) {
  static std::mutex mutex;
  static std::set<std::string> warned;
  {
    // The lock covers only the set of messages already given; it is released before the console is
    // called.
    std::lock_guard lock(mutex);
    if (!warned.insert(message).second) return;
  }
  ::Engine::Console::Warning(message);
}

// The address without its query, which may carry tokens.
std::string ForLog(std::string_view address) { return std::string(address.substr(0, address.find('?'))); }

}  // namespace

bool IsAcceptedEndpoint(std::string_view address) {
  for (char c : address) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  }
  const std::string lower = Lower(address);
  if (lower.starts_with("https://")) return lower.size() > 8;
  if (!lower.starts_with("http://")) return false;
  std::string_view rest = std::string_view(lower).substr(7);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // A user part before '@' would let "127.0.0.1@elsewhere" pass for loopback.
  if (rest.find('@') != std::string_view::npos) return false;
  std::string_view host = rest;
  if (host.starts_with('[')) {
    // An IPv6 host contains colons, so it is cut after ']' instead: "[::1]:80" gives "[::1]". With
    // no ']' the sum wraps to 0, and the empty host is refused.
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return IsLoopbackHost(host);
}

std::optional<std::string> EndpointSetting(std::string_view settingKey) {
  std::string address = ::Platform::DesktopSettings::Text(settingKey, "");
  if (address.empty()) return std::nullopt;
  if (!IsAcceptedEndpoint(address)) {
    WarnOnce("QKSDK :: the setting " + std::string(settingKey) + " is refused (" + ForLog(address) +
             "): only https addresses, or plain http to this machine, are used");
    return std::nullopt;
  }
  return address;
}

}  // namespace Tallwick::Zestplay::Utils

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora::CrossPromo {

// An absolute address taken apart: scheme://authority/path?query#fragment. Only what the module
// needs of it: where it goes (scheme, host, port), and its path and query to swap or read.
struct WebAddress {
  std::string scheme;     // lower case
  std::string authority;  // as written: [user@]host[:port]
  std::string host;       // lower case, without the brackets of an IPv6 literal
  std::string path;       // from its '/', may be empty
  std::optional<std::string> query;  // after '?', without it
  std::optional<std::string> fragment;

  // Null for text that is not an absolute address with a host (relative references, "mailto:x",
  // white space or control characters anywhere).
  static std::optional<WebAddress> Parse(std::string_view text);

  // The same address with another path (scheme, authority and query kept, fragment dropped).
  std::string WithPath(std::string_view newPath) const;
  // The address without its query and fragment, for log lines.
  std::string WithoutQuery() const;
  std::string ToString() const;

  // http or https.
  bool IsWeb() const { return scheme == "http" || scheme == "https"; }
  // "localhost", 127.0.0.0/8 and ::1: this machine, whatever the network does.
  bool IsLoopback() const;
};

}  // namespace Velmora::CrossPromo

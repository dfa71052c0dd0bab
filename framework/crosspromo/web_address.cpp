/*
 * Splits an absolute address into its parts and builds variants of it from them. Parse cuts the
 * text from the right, fragment first, then query, then path, so that what remains is the
 * authority, from which the host and port are read. Scheme and host are stored in lower case for
 * comparisons such as IsLoopback, while the authority keeps its spelling and is what the builders
 * write back. The port is checked but not stored apart; it stays inside the authority.
 */
#include "framework/crosspromo/web_address.h"

#include <algorithm>
#include <charconv>

namespace Velmora::CrossPromo {

namespace {

// Handles ASCII letters alone, so the result does not depend on the process locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

bool IsSchemeCharacter(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return letter;
  return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool IsDottedLoopback(std::string_view host) {
  int parts = 0;
  std::size_t at = 0;
  int first = -1;
  // The bound is <= so that a trailing dot is seen: in "127.0.0.1." the last round starts at the
  // end of the text, finds an empty part and rejects the host.
  while (at <= host.size()) {
    const std::size_t dot = host.find('.', at);
    const std::string_view part = host.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
    if (part.empty() || part.size() > 3) return false;
    int value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size() || value > 255) return false;
    if (first < 0) first = value;
    ++parts;
    if (dot == std::string_view::npos) break;
    at = dot + 1;
  }
  return parts == 4 && first == 127;
}

}  // namespace

std::optional<WebAddress> WebAddress::Parse(std::string_view text) {
  for (char c : text) {
    // Through unsigned char, bytes of 0x80 and above stay above 0x20 where char is signed; as
    // negative values they would be refused as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return std::nullopt;
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  for (std::size_t i = 0; i < colon; ++i) {
    if (!IsSchemeCharacter(text[i], i == 0)) return std::nullopt;
  }
  if (text.substr(colon + 1, 2) != "//") return std::nullopt;

  WebAddress address;
  address.scheme = Lowered(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 3);
  // The fragment goes first because it may itself hold '?' or '/': "a/b?c/d#e?f" gives fragment
  // "e?f", then query "c/d", then path "/b" and authority "a".
  if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
    address.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
    address.query = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  const std::size_t slash = rest.find('/');
  address.authority = std::string(rest.substr(0, slash));
  if (slash != std::string_view::npos) address.path = std::string(rest.substr(slash));

  std::string_view hostPort = address.authority;
  // Everything up to the last '@' is user information, so "user@Shop:80" is read as host "shop"
  // and port "80".
  if (const std::size_t at = hostPort.rfind('@'); at != std::string_view::npos) hostPort = hostPort.substr(at + 1);
  std::string_view host;
  std::string_view port;
  // A bracketed IPv6 literal has colons of its own, so its port is looked for after the ']':
  // "[::1]:80" gives host "::1" and port "80".
  if (!hostPort.empty() && hostPort.front() == '[') {
    const std::size_t close = hostPort.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = hostPort.substr(1, close - 1);
    std::string_view after = hostPort.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
  } else {
    const std::size_t portColon = hostPort.rfind(':');
    host = hostPort.substr(0, portColon);
    if (portColon != std::string_view::npos) port = hostPort.substr(portColon + 1);
  }
  if (host.empty()) return std::nullopt;
  // An empty port passes, so "shop:" is accepted just as "shop" is.
  if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  address.host = Lowered(host);
  return address;
}

std::string WebAddress::WithPath(std::string_view newPath) const {
  std::string out = scheme + "://" + authority;
  if (!newPath.empty() && newPath.front() != '/') out += '/';
  out += newPath;
  // A query that is present but empty still writes its '?', which keeps it distinct from no query
  // at all.
  if (query) out += "?" + *query;
  return out;
}

std::string WebAddress::WithoutQuery() const { return scheme + "://" + authority + path; }

std::string WebAddress::ToString() const {
  std::string out = WithoutQuery();
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

bool WebAddress::IsLoopback() const { return host == "localhost" || host == "::1" || IsDottedLoopback(host); }

}  // namespace Velmora::CrossPromo

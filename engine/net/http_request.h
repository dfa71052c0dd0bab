#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/net/http_headers.h"

namespace Engine {

enum class HttpMethod { Get, Post };

// One HTTP exchange to make. Only http and https addresses are accepted.
struct HttpRequest {
  static constexpr int kDefaultMaxRedirects = 10;
  static constexpr std::chrono::milliseconds kDefaultTimeout{60000};
  static constexpr std::uint64_t kDefaultMaxBodyBytes = std::uint64_t{16} << 20;
  static constexpr std::uint64_t kDefaultMaxDownloadBytes = std::uint64_t{1} << 30;

  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  std::string body;  // sent with POST

  // Off: a 3xx answer is the result, with its status and Location header.
  bool followRedirects = true;
  int maxRedirects = kDefaultMaxRedirects;

  // Limits on the whole exchange, on connecting, and on a pause in the answer's data (no byte
  // received for that long). Each is off when absent; a limit of zero or below, which would
  // otherwise mean none at all, is kDefaultTimeout.
  std::optional<std::chrono::milliseconds> timeout;
  std::optional<std::chrono::milliseconds> connectTimeout;
  std::optional<std::chrono::milliseconds> stallTimeout;

  // The most bytes of answer body taken. An answer that announces more is refused before its body
  // is read, and one that grows past it is cancelled; both fail with HttpErrorKind::TooLarge.
  // Absent: kDefaultMaxBodyBytes for an answer kept in memory, kDefaultMaxDownloadBytes for a
  // download.
  std::optional<std::uint64_t> maxBodyBytes;
  std::uint64_t BodyLimit() const;

  // When set, the answer's body goes to this file instead of HttpResult::body. The data is written
  // beside it under a temporary name and moved in place only when the exchange succeeds with a 2xx
  // status, so the path never holds a partial file; an existing file there is replaced then. The
  // folder must exist.
  std::optional<std::filesystem::path> downloadPath;

  static HttpRequest Get(std::string url);
  static HttpRequest Post(std::string url, std::string body, std::string contentType);
  static HttpRequest Download(std::string url, std::filesystem::path destination);
};

}  // namespace Engine

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/http_headers.h"

namespace Engine {

// Why an exchange did not come to an answer. An HTTP error status is not one of these: the server
// answered, and the status says how.
enum class HttpErrorKind {
  None,
  Timeout,           // the whole exchange, the connect or a pause in the data took too long
  Canceled,          // HttpClient::Cancel
  ConnectionFailed,  // no connection, a failed TLS check, or the connection dropped mid-answer
  BadUrl,            // malformed, or a scheme other than http and https; refused before any I/O
  WriteFailed,       // the downloaded data could not be stored
  NoSpace,           // the downloaded data could not be stored: the disk is full
  TooLarge,          // the answer's body is larger than the request allows
  Other,
};

std::string_view ToString(HttpErrorKind kind);

struct HttpResult {
  HttpErrorKind error = HttpErrorKind::None;
  std::string errorMessage;  // empty when error is None

  int statusCode = 0;   // of the last answer; 0 when none came
  HttpHeaders headers;  // of the last answer, after any redirects followed
  std::string body;     // empty for a download
  std::string effectiveUrl;
  int redirectCount = 0;
  std::uint64_t bytesReceived = 0;

  // The server answered, whatever the status.
  bool Answered() const { return error == HttpErrorKind::None; }
  // The server answered with a 2xx status; for a download, the file is in place.
  bool Ok() const { return Answered() && statusCode >= 200 && statusCode < 300; }
  // Why the exchange did not succeed, in words for a log line: the kind of error and the transfer's
  // own text ("ConnectionFailed: SSL certificate problem: self-signed certificate"), or the answer's
  // status ("status 503"). Empty for a success.
  std::string FailureText() const;
};

}  // namespace Engine

/*
 * Turns outcomes into short log text: a fixed name for an error kind, a reason for a failed
 * result.
 */
#include "engine/net/http_result.h"

namespace Engine {

std::string_view ToString(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::None: return "None";
    case HttpErrorKind::Timeout: return "Timeout";
    case HttpErrorKind::Canceled: return "Canceled";
    case HttpErrorKind::ConnectionFailed: return "ConnectionFailed";
    case HttpErrorKind::BadUrl: return "BadUrl";
    case HttpErrorKind::WriteFailed: return "WriteFailed";
    case HttpErrorKind::NoSpace: return "NoSpace";
    case HttpErrorKind::TooLarge: return "TooLarge";
    case HttpErrorKind::Other: return "Other";
  }
  return "Unknown";
}

std::string HttpResult::FailureText() const {
  // The error is tested before the status because a broken exchange may already have one: a
  // time-out after a 200 reads as "Timeout", not as a success.
  if (!Answered()) {
    std::string text(ToString(error));
    if (!errorMessage.empty()) text += ": " + errorMessage;
    return text;
  }
  if (Ok()) return {};
  return "status " + std::to_string(statusCode);
}

}  // namespace Engine

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora::CrossPromo::Vosk {

// The advertising identifier sent when none may be, or none could be read.
inline constexpr const char* kZeroIdfa = "00000000-0000-0000-0000-000000000000";
inline constexpr const char* kQueuePath = "api/queue";
inline constexpr const char* kEventPath = "api/event";

// Where a request to the server goes: the service address with its path replaced (scheme, host,
// port and query kept). Only https, which the HTTP client always verifies, or plain http to this
// machine: anything else is refused with one error line, and none is answered.
std::optional<std::string> ServiceEndpoint(std::string_view serviceUrl, std::string_view path);

// A request or reply body for a log line: every "idfa" and "tracking_idfa" value replaced.
std::string RedactedBody(std::string_view body);

// The standard name of an HTTP status ("NotFound"), or its number.
std::string StatusName(int status);

}  // namespace Velmora::CrossPromo::Vosk

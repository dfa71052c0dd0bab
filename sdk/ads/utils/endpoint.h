#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tallwick::Zestplay::Utils {

// An address the SDK sends to, read from the settings source: https (the HTTP client checks the
// certificate and the host name), or plain http to this machine only (127.0.0.0/8, ::1, localhost),
// for local servers. Anything else is refused with one warning per address and reads as none, as
// does an empty setting.
std::optional<std::string> EndpointSetting(std::string_view settingKey);

bool IsAcceptedEndpoint(std::string_view address);

}  // namespace Tallwick::Zestplay::Utils

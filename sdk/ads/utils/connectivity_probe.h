#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "engine/routine/routine.h"

namespace Tallwick::Zestplay::Utils {

// Whether the device is online, asked of one public page (the setting below, with the address rules
// of EndpointSetting). The SDK asks it before it reports a failed ad, the shop before it shows what
// it sells.
enum class Connectivity { Online, Offline, NoProbe };

inline constexpr std::string_view kConnectivityProbeSetting = "sdk.connectivityProbe";
// A page that has not answered by then counts as offline.
inline constexpr std::chrono::milliseconds kConnectivityProbeTimeout{30000};

// One GET of the probe page: Online for a 2xx answer, Offline for any other answer, a transport
// failure or the time-out, NoProbe (at once) when no acceptable address is set. The routine owns the
// exchange: stopping it cancels the transfer and done is never called.
::Engine::Routine ProbeConnectivity(std::function<void(Connectivity)> done,
                                    std::chrono::milliseconds timeout = kConnectivityProbeTimeout);

}  // namespace Tallwick::Zestplay::Utils

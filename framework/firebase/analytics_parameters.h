#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Firebase {

// Event parameters by name, in the order they are sent. A value may be of any type: an empty
// `std::any` or a nullptr is "no value", texts, 32- and 64-bit integers, 32- and 64-bit reals and
// booleans are sent, and every other type is left out of the event.
using AnalyticsParameters = std::vector<std::pair<std::string, std::any>>;

}  // namespace Velmora::Firebase

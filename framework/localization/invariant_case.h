#pragma once

#include <string>
#include <string_view>

namespace Velmora::Localization {

// Lower case by the culture-invariant rules, as language names are keyed in the configuration.
std::string InvariantLower(std::string_view text);
// Ordinal comparison ignoring case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace Velmora::Localization

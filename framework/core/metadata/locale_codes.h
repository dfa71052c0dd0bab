#pragma once

#include <string_view>

namespace Velmora::Metadata {

// Whether a lower-case language code (ISO 639-1, and the few ISO 639-2 codes desktop locales use)
// names a language the framework knows.
bool IsKnownLanguageCode(std::string_view code);
// Whether an upper-case two-letter code names a region (ISO 3166-1).
bool IsKnownRegionCode(std::string_view code);

}  // namespace Velmora::Metadata

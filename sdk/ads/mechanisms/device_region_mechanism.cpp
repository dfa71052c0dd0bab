/*
 * Finds the device's country by asking the platform's utility class for a three-letter code and
 * translating it to two letters through a fixed table. GetDeviceLocalization makes the native call
 * and hands the answer to ConvertISO3ToISO2, which needs no device and can be used alone. Neither
 * keeps state between calls, and both use an empty string to say that the country is unknown.
 */
#include "sdk/ads/mechanisms/device_region_mechanism.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/core/console.h"
#include "platform/desktop/device_plugin.h"
#include "platform/native/native_class.h"

namespace Tallwick::Zestplay {
namespace {

// Two rows differ from today's standard on purpose: "TAJ" for Tajikistan, and "SCG", the withdrawn
// code of Serbia and Montenegro.
constexpr std::array<std::pair<std::string_view, std::string_view>, 125> kIso3ToIso2 = {{
    {"AFG", "AF"}, {"ALB", "AL"}, {"ARE", "AE"}, {"ARG", "AR"}, {"ARM", "AM"}, {"AUS", "AU"}, {"AUT", "AT"},
    {"AZE", "AZ"}, {"BEL", "BE"}, {"BGD", "BD"}, {"BGR", "BG"}, {"BHR", "BH"}, {"BIH", "BA"}, {"BLR", "BY"},
    {"BLZ", "BZ"}, {"BOL", "BO"}, {"BRA", "BR"}, {"BRN", "BN"}, {"CAN", "CA"}, {"CHE", "CH"}, {"CHL", "CL"},
    {"CHN", "CN"}, {"COL", "CO"}, {"CRI", "CR"}, {"CZE", "CZ"}, {"DEU", "DE"}, {"DNK", "DK"}, {"DOM", "DO"},
    {"DZA", "DZ"}, {"ECU", "EC"}, {"EGY", "EG"}, {"ESP", "ES"}, {"EST", "EE"}, {"ETH", "ET"}, {"FIN", "FI"},
    {"FRA", "FR"}, {"FRO", "FO"}, {"GBR", "GB"}, {"GEO", "GE"}, {"GRC", "GR"}, {"GRL", "GL"}, {"GTM", "GT"},
    {"HKG", "HK"}, {"HND", "HN"}, {"HRV", "HR"}, {"HUN", "HU"}, {"IDN", "ID"}, {"IND", "IN"}, {"IRL", "IE"},
    {"IRN", "IR"}, {"IRQ", "IQ"}, {"ISL", "IS"}, {"ISR", "IL"}, {"ITA", "IT"}, {"JAM", "JM"}, {"JOR", "JO"},
    {"JPN", "JP"}, {"KAZ", "KZ"}, {"KEN", "KE"}, {"KGZ", "KG"}, {"KOR", "KR"}, {"KWT", "KW"}, {"LAO", "LA"},
    {"LBN", "LB"}, {"LBY", "LY"}, {"LIE", "LI"}, {"LKA", "LK"}, {"LTU", "LT"}, {"LUX", "LU"}, {"LVA", "LV"},
    {"MAC", "MO"}, {"MAR", "MA"}, {"MCO", "MC"}, {"MDV", "MV"}, {"MEX", "MX"}, {"MKD", "MK"}, {"MLT", "MT"},
    {"MNE", "ME"}, {"MNG", "MN"}, {"MYS", "MY"}, {"NGA", "NG"}, {"NIC", "NI"}, {"NLD", "NL"}, {"NOR", "NO"},
    {"NPL", "NP"}, {"NZL", "NZ"}, {"OMN", "OM"}, {"PAK", "PK"}, {"PAN", "PA"}, {"PER", "PE"}, {"PHL", "PH"},
    {"POL", "PL"}, {"PRI", "PR"}, {"PRT", "PT"}, {"PRY", "PY"}, {"QAT", "QA"}, {"ROU", "RO"}, {"RUS", "RU"},
    {"RWA", "RW"}, {"SAU", "SA"}, {"SCG", "CS"}, {"SEN", "SN"}, {"SGP", "SG"}, {"SLV", "SV"}, {"SRB", "RS"},
    {"SVK", "SK"}, {"SVN", "SI"}, {"SWE", "SE"}, {"SYR", "SY"}, {"TAJ", "TJ"}, {"THA", "TH"}, {"TKM", "TM"},
    {"TTO", "TT"}, {"TUN", "TN"}, {"TUR", "TR"}, {"TWN", "TW"}, {"UKR", "UA"}, {"URY", "UY"}, {"USA", "US"},
    {"UZB", "UZ"}, {"VEN", "VE"}, {"VNM", "VN"}, {"YEM", "YE"}, {"ZAF", "ZA"}, {"ZWE", "ZW"},
}};

}  // namespace

std::string DeviceRegionMechanism::GetDeviceLocalization() {
  // The class lookup, the fetch of its instance and the call itself all sit inside the try, so a
  // standard exception from any of them becomes a warning and an empty result.
  try {
    auto utils = ::Platform::NativeClass::Get(::Platform::DevicePlugin::kUtilsClass).CallStaticObject("instance");
    const auto answer = utils->Call("getISOCountry");
    // The native answer can hold different types; one that is not a string is skipped without a
    // warning and falls through to the empty result.
    if (const auto* code = std::get_if<std::string>(&answer)) return ConvertISO3ToISO2(*code);
  } catch (const std::exception& error) {
    ::Engine::Console::Warning(std::string("DeviceRegionMechanism :: GetDeviceLocalization :: ") + error.what());
  }
  return {};
}

std::string DeviceRegionMechanism::ConvertISO3ToISO2(std::string_view iso3) {
  std::string upper(iso3);
  // The table is in upper case, so "deu" becomes "DEU" and then matches "DE". The cast to unsigned
  // char is needed because std::toupper is undefined for negative values other than EOF, which a
  // plain char can hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& [three, two] : kIso3ToIso2) {
    // The whole text has to match, so a code that already has two letters, such as "US", finds no
    // row and gives an empty string.
    if (three == upper) return std::string(two);
  }
  return {};
}

}  // namespace Tallwick::Zestplay

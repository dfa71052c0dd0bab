/*
 * Builds cultures and regions from text, accepting only known codes. Languages are stored in lower
 * case and regions in upper case, so the defaulted comparisons find "de_de" and "DE-DE" equal.
 */
#include "framework/core/metadata/culture.h"

#include <cctype>

#include "framework/core/metadata/locale_codes.h"

namespace Velmora::Metadata {

namespace {
std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters: std::tolower is undefined for negative values other than EOF, which a plain
  // char may hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

std::optional<Culture> Culture::Find(std::string_view name) {
  std::size_t separator = name.find_first_of("-_");
  // Without a separator the count is npos, and substr then takes the whole name.
  std::string language = Lower(name.substr(0, separator));
  if (!IsKnownLanguageCode(language)) return std::nullopt;
  if (separator == std::string_view::npos) return Culture(std::move(language), {});
  // All text after the first separator is looked up as one region code.
  std::string region = Upper(name.substr(separator + 1));
  if (!IsKnownRegionCode(region)) return std::nullopt;
  return Culture(std::move(language), std::move(region));
}

std::string Culture::Name() const { return region_.empty() ? language_ : language_ + "-" + region_; }

std::string Culture::TwoLetterIsoLanguageName() const {
  // The stored language stays empty for the invariant culture, since IsInvariant tests for that.
  return IsInvariant() ? std::string(kInvariantLanguage) : language_;
}

std::optional<Region> Region::Find(std::string_view code) {
  std::string upper = Upper(code);
  if (!IsKnownRegionCode(upper)) return std::nullopt;
  return Region(std::move(upper));
}

}  // namespace Velmora::Metadata

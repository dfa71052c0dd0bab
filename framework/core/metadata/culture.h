#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Metadata {

// A culture as the framework names it: a language, optionally with a region ("de", "de-DE"), or the
// invariant culture, which has no name and the language "iv".
class Culture {
 public:
  static constexpr std::string_view kInvariantLanguage = "iv";

  static Culture Invariant() { return Culture(); }
  // "de", "de-DE" or "de_DE", any case; empty when the language or the region is unknown or the name
  // is malformed ("es-" names no culture).
  static std::optional<Culture> Find(std::string_view name);

  // "de-DE", "de", or empty for the invariant culture.
  std::string Name() const;
  // The lower-case language code; "iv" for the invariant culture.
  std::string TwoLetterIsoLanguageName() const;
  const std::string& Region() const { return region_; }
  bool IsInvariant() const { return language_.empty(); }

  friend bool operator==(const Culture&, const Culture&) = default;

 private:
  Culture() = default;
  Culture(std::string language, std::string region) : language_(std::move(language)), region_(std::move(region)) {}

  std::string language_;
  std::string region_;
};

// A region by its two-letter code ("DE").
class Region {
 public:
  // Where the platform has nothing better to offer.
  static constexpr std::string_view kFallbackCode = "US";

  static Region Fallback() { return Region(std::string(kFallbackCode)); }
  // Any case; empty when the code names no region.
  static std::optional<Region> Find(std::string_view code);

  const std::string& Name() const { return code_; }
  const std::string& TwoLetterIsoRegionName() const { return code_; }

  friend bool operator==(const Region&, const Region&) = default;

 private:
  explicit Region(std::string code) : code_(std::move(code)) {}

  std::string code_;
};

}  // namespace Velmora::Metadata

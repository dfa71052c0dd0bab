#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The words the desktop stand-ins put in front of the player (the tracking question, the test ads)
// in the player's language. The application installs the lookup by key (its localization); without
// one, or for a key it does not know, a text is its English form. Forgotten with the run. Main thread.
class OverlayTexts {
 public:
  using Lookup = std::function<std::optional<std::string>(std::string_view key)>;

  static void SetLookup(Lookup lookup);
  static std::string Get(std::string_view key, std::string_view english);
  // The text with "{0}" replaced by the argument.
  static std::string Format(std::string_view key, std::string_view english, std::string_view argument);
  static void Reset();
};

}  // namespace Platform

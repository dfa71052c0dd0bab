/*
 * Serves overlay texts through one process-wide lookup slot. Get falls back to the caller's
 * English when the slot is empty or the lookup yields nothing or an empty string, and Format fills
 * the placeholder into whatever Get returned.
 */
#include "platform/desktop/overlay_texts.h"

#include <utility>

#include "engine/core/run_state.h"

namespace Platform {
namespace {

constexpr std::string_view kPlaceholder = "{0}";

OverlayTexts::Lookup& Installed() {
  static OverlayTexts::Lookup lookup;
  // Runs once, on first use of the slot, so that Reset clears it with the run.
  [[maybe_unused]] static const bool forgottenWithTheRun =
      (::Engine::RunState::Add("Platform.OverlayTexts", &OverlayTexts::Reset), true);
  return lookup;
}

}  // namespace

void OverlayTexts::SetLookup(Lookup lookup) { Installed() = std::move(lookup); }

void OverlayTexts::Reset() { Installed() = nullptr; }

std::string OverlayTexts::Get(std::string_view key, std::string_view english) {
  if (const auto& lookup = Installed()) {
    if (auto text = lookup(key); text && !text->empty()) return *std::move(text);
  }
  return std::string(english);
}

// Only the first placeholder is filled: "{0} of {0}" with "5" gives "5 of {0}".
std::string OverlayTexts::Format(std::string_view key, std::string_view english, std::string_view argument) {
  std::string text = Get(key, english);
  // A translation that lost its placeholder still shows, without the number.
  if (const auto at = text.find(kPlaceholder); at != std::string::npos) text.replace(at, kPlaceholder.size(), argument);
  return text;
}

}  // namespace Platform

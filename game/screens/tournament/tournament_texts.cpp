#include "game/screens/tournament/tournament_texts.h"

#include <string>

#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"

namespace Game::Screens {

std::string LocalizedText(std::string_view key) {
  std::string text;
  if (auto localization = ::Velmora::Core::Localization()) text = localization->GetString(key);
  return text.empty() ? std::string(key) : text;
}

namespace {

// Bytes of the UTF-8 character that starts the text (1 for a stray continuation byte, so that a
// damaged text still shows something).
std::size_t FirstCharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return length <= text.size() ? length : text.size();
}

}  // namespace

std::string RoomLabel(std::string_view word, std::int32_t room, bool shortCut) {
  const std::string number = std::to_string(room);
  if (shortCut) return std::string(word.substr(0, FirstCharacterLength(word))) + "." + number;
  return std::string(word) + " " + number;
}

void TournamentText::RoomChanged(std::int32_t room, bool onChampionshipLevel) {
  text_ = onChampionshipLevel ? LocalizedText(localKeyChampionship)
                              : RoomLabel(LocalizedText(localeKey), room, useShortCut);
}

void NextFightText::Show() {
  showing_ = true;
  buttonShown_ = false;
  skipFired_ = false;
  elapsed_ = 0.0f;
}

void NextFightText::Hide() {
  if (!buttonShown_) return;
  buttonShown_ = false;
  showing_ = false;
  Hidden();
}

void NextFightText::Step(float dt) {
  if (!showing_) return;
  elapsed_ += dt;
  if (!buttonShown_ && elapsed_ >= activeButtonDuration) buttonShown_ = true;
  // The self-timer fires once and goes through Hide, so before the button shows it does nothing:
  // the banner then waits for the player's tap.
  if (!skipFired_ && elapsed_ >= skipDuration) {
    skipFired_ = true;
    Hide();
  }
}

}  // namespace Game::Screens

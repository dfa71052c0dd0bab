#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace Game::Screens {

// The localized text of key; the key itself when no localization runs or it has no text, so that a
// missing key shows up on screen instead of an empty label.
std::string LocalizedText(std::string_view key);

// The room label: "<word> <room>", or in the short form the word's first character (a whole
// character, never a cut byte of one), a point and the room. The room is a plain decimal.
std::string RoomLabel(std::string_view word, std::int32_t room, bool shortCut);

// The name of the current fight's room, or of the championship on the championship level.
class TournamentText {
 public:
  std::string localeKey = "tournament";
  std::string localKeyChampionship = "chempionships";
  bool useShortCut = false;

  // Recomputes the text from the level and the room counter it is told.
  void RoomChanged(std::int32_t room, bool onChampionshipLevel);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The banner between two fights of a level after a win. It hides itself skipDuration after Show;
// from activeButtonDuration on its continue button is shown and a tap hides it. Only the first of the
// two hides counts.
class NextFightText {
 public:
  float skipDuration = 4.0f;
  float activeButtonDuration = 2.0f;

  // Raised once per banner when it hides.
  ::Engine::Event<> Hidden;

  void Show();
  // The continue button's click as well; nothing while the button is hidden.
  void Hide();
  // Advances the two timers by dt seconds.
  void Step(float dt);

  bool IsShowing() const { return showing_; }
  bool IsButtonShown() const { return buttonShown_; }

 private:
  bool showing_ = false;
  bool buttonShown_ = false;
  bool skipFired_ = false;
  float elapsed_ = 0.0f;
};

}  // namespace Game::Screens

/*
 * Defines the game's states, the table that pairs each with its name, and the short list of states
 * that count as pop-ups. The helpers in enum_names.h reach the table through the EnumNames
 * specialisation, so a state left out of it has no name to save and cannot be read back. A new
 * state therefore needs both an enumerator and a table row.
 */
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "game/foundation/data/enum_names.h"

// The game-wide states. LAUNCH is what the controller reports before any state is set, DREAM_MACHINE
// is home (entering it forgets the history) and ANY is a wildcard only state filters read.
enum class GameState : int32_t {
  // As the lowest number, this is also what LowestEnumValue gives, and so what LoadEnum falls back
  // to for an absent or unknown name.
  LAUNCH = 0,
  // GameStateTrigger treats this entry as matching every state; GameStateEnabler and
  // GameStateSound compare for equality, so in their lists it matches only itself.
  ANY = 1,
  DREAM_MACHINE = 2,
  STAGE = 3,
  SETTINGS = 4,
  GAMEPLAY = 5,
  PAUSE = 6,
  RESUME = 7,
  UNUSED = 8,
  SET_LANGUAGE = 9,
  RESCUE = 10,
  TAP_TO_PLAY = 11,
  LEVEL_END = 12,
  EXIT_GAME = 13,
  STORE_COINS = 14,
  PROLOG = 15,
  TUTORIAL = 16,
  HERO_CUSTOMIZATION = 17,
  BOARD_CUSTOMIZATION = 18,
  DEBUG_PANEL = 19,
  COMMING_SOON = 20,
  MUSIC_LOOP_CUSTOMIZATION = 21,
  LEVEL_COMPLETED = 22,
  PRE_TAP_TO_PLAY = 23,
  ROAD_FILL_GAMEPLAY = 24,
};

template <>
struct EnumNames<GameState> {
  using enum GameState;
  // The size must equal the number of rows. More rows than 25 do not compile, while a larger size
  // fills up with LAUNCH paired with an empty name, and an empty text would then parse as LAUNCH.
  static constexpr std::array<std::pair<GameState, std::string_view>, 25> kEntries{{
      {LAUNCH, "LAUNCH"},
      {ANY, "ANY"},
      {DREAM_MACHINE, "DREAM_MACHINE"},
      {STAGE, "STAGE"},
      {SETTINGS, "SETTINGS"},
      {GAMEPLAY, "GAMEPLAY"},
      {PAUSE, "PAUSE"},
      {RESUME, "RESUME"},
      {UNUSED, "UNUSED"},
      {SET_LANGUAGE, "SET_LANGUAGE"},
      {RESCUE, "RESCUE"},
      {TAP_TO_PLAY, "TAP_TO_PLAY"},
      {LEVEL_END, "LEVEL_END"},
      {EXIT_GAME, "EXIT_GAME"},
      {STORE_COINS, "STORE_COINS"},
      {PROLOG, "PROLOG"},
      {TUTORIAL, "TUTORIAL"},
      {HERO_CUSTOMIZATION, "HERO_CUSTOMIZATION"},
      {BOARD_CUSTOMIZATION, "BOARD_CUSTOMIZATION"},
      {DEBUG_PANEL, "DEBUG_PANEL"},
      {COMMING_SOON, "COMMING_SOON"},
      {MUSIC_LOOP_CUSTOMIZATION, "MUSIC_LOOP_CUSTOMIZATION"},
      {LEVEL_COMPLETED, "LEVEL_COMPLETED"},
      {PRE_TAP_TO_PLAY, "PRE_TAP_TO_PLAY"},
      {ROAD_FILL_GAMEPLAY, "ROAD_FILL_GAMEPLAY"},
  }};
};

// The states shown as pop-ups over another screen.
class GameStates {
 public:
  static constexpr std::array<GameState, 2> showAsPopups{GameState::STORE_COINS, GameState::DEBUG_PANEL};

  static bool ItIsPopupState(GameState state);
  static bool ItIsPopupState(std::span<const GameState> states);
};

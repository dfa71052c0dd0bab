#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace Game::Player {

// The tournament room: a numbered room of ten seeded nicknames that changes whenever the player
// enters another level. The level records, the map's trap choice, the opponent's skin seed and the
// leaderboards read its number or names.
class NameGenerator : public ::Utils::SceneSingleton<NameGenerator> {
 public:
  static constexpr std::string_view kNicknamesResource = "Player/Nicknames";
  static constexpr std::string_view kRoomCounterKey = "NGroomCounter";
  static constexpr std::string_view kSeedKey = "NGSeed";
  static constexpr std::size_t kRoomSize = 10;
  // Outside the room, and for a list too short to draw from.
  static constexpr std::string_view kNoRoomName = "Player_";
  // The bracket's filler name, with chance kFillerChance.
  static constexpr std::string_view kFillerName = "Player";
  static constexpr float kFillerChance = 0.1f;
  // Seeds are drawn in [kSeedMin, kSeedMax).
  static constexpr std::int32_t kSeedMin = 1;
  static constexpr std::int32_t kSeedMax = 1000000;
  static constexpr std::int32_t kSkinSeedRoomFactor = 10;

  // The nickname list's text, one nickname per line (the builder loads kNicknamesResource).
  std::string nicksFile;

  // The new room number.
  ::Engine::Event<std::int32_t> RoomChanged;

  // Saved on every change; read once and cached (default 0).
  std::int32_t RoomCounter();
  // Saved; when nothing is saved a random seed is drawn and saved at once.
  std::int32_t seed();
  // The list split at every "\n", built on first use.
  const std::vector<std::string>& nicks();
  // The room's ten names, drawn on first use after a change; the last line is never drawn.
  const std::vector<std::string>& RoomNicks();

  // A new seed, the names forgotten, the room number + 1, RoomChanged.
  void RandomizeNewRoom();
  std::string GetPlayerNameFromRoom(int slot);
  // The seed of an opponent car's random skin: 10 x the room number + the opponent's index in its
  // level, in 32-bit arithmetic.
  std::int32_t OpponentSkinSeed(int opponentIndex);
  std::string GetRandomName();
  // Every saved value was wiped: the room number, the seed and the room's names are read or drawn
  // afresh.
  void ForgetSaved();

 private:
  void DrawRoomNicks();

  std::optional<std::int32_t> roomCounter_;
  std::optional<std::int32_t> seed_;
  std::optional<std::vector<std::string>> nicks_;
  std::optional<std::vector<std::string>> roomNicks_;
  bool reportedShortList_ = false;
};

}  // namespace Game::Player

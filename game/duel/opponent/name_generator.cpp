/*
 * Supplies opponent names from a text list, grouped into rooms that are rebuilt from a saved seed.
 * Seed, room counter, split list and drawn names are each loaded or computed on first use and then
 * cached. Starting a new room replaces the seed and raises the counter, so later lookups draw
 * different names.
 */
#include "game/duel/opponent/name_generator.h"

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "game/foundation/data/user_data_manager.h"

namespace Game::Player {

std::int32_t NameGenerator::RoomCounter() {
  if (!roomCounter_) roomCounter_ = UserDataManager::Instance().LoadInt(kRoomCounterKey, 0);
  return *roomCounter_;
}

std::int32_t NameGenerator::seed() {
  if (!seed_) {
    auto& data = UserDataManager::Instance();
    if (data.HasKey(kSeedKey)) {
      seed_ = data.LoadInt(kSeedKey, kSeedMin);
    } else {
      seed_ = ::Engine::Random::Range(kSeedMin, kSeedMax);
      data.Save(kSeedKey, *seed_);
    }
  }
  return *seed_;
}

const std::vector<std::string>& NameGenerator::nicks() {
  if (!nicks_) {
    nicks_.emplace();
    std::string_view text = nicksFile;
    // Runs at least once, so even an empty text gives one entry and the list is never empty.
    // "A\nB\n" gives "A", "B" and "".
    for (;;) {
      const auto end = text.find('\n');
      nicks_->emplace_back(text.substr(0, end));
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  }
  return *nicks_;
}

const std::vector<std::string>& NameGenerator::RoomNicks() {
  if (!roomNicks_) DrawRoomNicks();
  return *roomNicks_;
}

// The room's own generator, so the names depend on the seed alone and the shared sequence is not
// touched. The last line is left out of the draw (a list ending in a line break ends in an empty one).
void NameGenerator::DrawRoomNicks() {
  const auto& lines = nicks();
  roomNicks_.emplace();
  roomNicks_->reserve(kRoomSize);
  // With "A\nB\n" this is 2, so only indices 0 and 1 are drawn; a single line without a break
  // gives 0 and takes the fallback.
  const int drawable = static_cast<int>(lines.size()) - 1;
  if (drawable < 1) {
    if (!reportedShortList_) {
      reportedShortList_ = true;
      ::Engine::Console::Error("NameGenerator: the nickname list has no line to draw from; every room name is " +
                               std::string(kNoRoomName));
    }
    roomNicks_->assign(kRoomSize, std::string(kNoRoomName));
    return;
  }
  ::Engine::Random::Generator generator(seed());
  // Draws are independent, so two slots can get the same name.
  for (std::size_t i = 0; i < kRoomSize; ++i) roomNicks_->push_back(lines[generator.Range(0, drawable)]);
}

void NameGenerator::RandomizeNewRoom() {
  seed_ = ::Engine::Random::Range(kSeedMin, kSeedMax);
  UserDataManager::Instance().Save(kSeedKey, *seed_);
  // Dropped so that the next lookup redraws from the new seed.
  roomNicks_.reset();
  roomCounter_ = RoomCounter() + 1;
  UserDataManager::Instance().Save(kRoomCounterKey, *roomCounter_);
  // Raised last, so listeners already see the new seed and counter.
  RoomChanged(*roomCounter_);
}

std::string NameGenerator::GetPlayerNameFromRoom(int slot) {
  if (slot < 0 || slot >= static_cast<int>(kRoomSize)) return std::string(kNoRoomName);
  return RoomNicks()[static_cast<std::size_t>(slot)];
}

std::int32_t NameGenerator::OpponentSkinSeed(int opponentIndex) {
  // Unsigned arithmetic lets a large counter wrap instead of overflowing a signed value.
  const auto room = static_cast<std::uint32_t>(RoomCounter());
  return static_cast<std::int32_t>(room * static_cast<std::uint32_t>(kSkinSeedRoomFactor) +
                                   static_cast<std::uint32_t>(opponentIndex));
}

std::string NameGenerator::GetRandomName() {
  if (::Engine::Random::Value() <= kFillerChance) return std::string(kFillerName);
  const auto& lines = nicks();
  return lines[static_cast<std::size_t>(::Engine::Random::Range(0, static_cast<int>(lines.size())))];
}

// Clears only the cached copies; the next access reads the store again. The split list stays, as
// it comes from the text.
void NameGenerator::ForgetSaved() {
  roomCounter_.reset();
  seed_.reset();
  roomNicks_.reset();
}

}  // namespace Game::Player

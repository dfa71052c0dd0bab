#include "game/duel/opponent/emoji_ai.h"

#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/opponent/name_generator.h"
#include "game/foundation/transitions/transitions_manager.h"

namespace Game::Player {

namespace {

// The persona's memory for one run of the game (one world).
struct PersonaSlot {
  std::string lastNickname;
  bool shouldChangeNickname = false;
};

PersonaSlot& Persona() {
  if (auto* world = ::Engine::World::TryCurrent()) return world->Extension<PersonaSlot>();
  // Outside a world (a destructor after shut-down) nothing is remembered.
  static PersonaSlot outside;
  outside = {};
  return outside;
}

// A uniformly chosen emoji of the list; none from an empty one.
const std::string* AnyOf(const std::vector<std::string>& emojis) {
  if (emojis.empty()) return nullptr;
  return &emojis[static_cast<std::size_t>(::Engine::Random::Range(0, static_cast<int>(emojis.size())))];
}

}  // namespace

std::string& EmojiAi::lastNickname() { return Persona().lastNickname; }
bool& EmojiAi::shouldChangeNickname() { return Persona().shouldChangeNickname; }

std::uint32_t EmojiAi::StableHash(std::string_view text) {
  // FNV-1a over the UTF-8 bytes: the same nickname gives the same flag on every run and platform.
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

int EmojiAi::FlagIndexFor(std::string_view nickname, std::size_t flagCount) {
  if (flagCount == 0) return 0;
  return static_cast<int>(StableHash(nickname) % flagCount);
}

void EmojiAi::Awake() {
  allEmojis_.reserve(kAllEmojisCapacity);
  allEmojis_.insert(allEmojis_.end(), sadEmojis.begin(), sadEmojis.end());
  allEmojis_.insert(allEmojis_.end(), happyEmojis.begin(), happyEmojis.end());
  FollowMatch();
}

void EmojiAi::FollowMatch() {
  versus_ = GameObject().GetComponentInParent<Car::VersusManager>();
  auto* versus = versus_.Get();
  if (versus == nullptr) return;
  played_ = versus->Played.Connect(::Engine::Bind(this, &EmojiAi::OnMatchPlayed));
  endingStarted_ = versus->EndingStarted.Connect(::Engine::Bind(this, &EmojiAi::OnEndingStarted));
  completed_ = versus->Completed.Connect([this](const Car::RewardInfo&) { OnMatchCompleted(); });
  restored_ = versus->Restored.Connect(::Engine::Bind(this, &EmojiAi::OnMatchRestored));
}

void EmojiAi::Start() {
  SetNickname();
  // The emojis of the fight wait for the match to start.
  if (versus_) SetEnabled(false);
}

void EmojiAi::SetNickname() {
  if (shouldChangeNickname() || lastNickname().empty()) {
    auto* level = Level::IDuelLevel::Instance();
    const int slot = level != nullptr ? level->CurrentOpponentIndex() : -1;
    auto* room = NameGenerator::Instance();
    nickname = room != nullptr ? room->GetPlayerNameFromRoom(slot) : std::string(NameGenerator::kNoRoomName);
    lastNickname() = nickname;
  } else {
    // The same opponent after a loss, a retry or a new scene within the run. Its name is announced
    // again, so labels made since (a new scene's) show it too.
    nickname = lastNickname();
  }
  flagIndex = FlagIndexFor(nickname, flags.size());
  shouldChangeNickname() = false;
  OnNickNameChanged(nickname);
  OnFlagChanged(flags.empty() ? std::shared_ptr<const ::Engine::Sprite>() : flags[static_cast<std::size_t>(flagIndex)]);
}

void EmojiAi::PlaySadEmoji(float delay) { PlayDelayed(sadEmojis, delay); }

void EmojiAi::PlayHappyEmoji(float delay) { PlayDelayed(happyEmojis, delay); }

void EmojiAi::PlayDelayed(const std::vector<std::string>& emojis, float delay) {
  auto* manager = ::Utils::TransitionsManager::Instance();
  if (manager == nullptr) return;
  if (delayedEmoji_) manager->StopTransition(delayedEmoji_);
  ::Engine::Ref<EmojiAi> self(this);
  const std::vector<std::string>* list = &emojis;
  delayedEmoji_ = manager->StartTransition(delay, {}, [self, list] {
    auto* alive = self.Get();
    if (alive == nullptr) return;
    alive->delayedEmoji_.reset();
    alive->timeUntilLastEmojiWasPlayed = 0.0f;
    if (const auto* emoji = AnyOf(*list)) alive->EmojiPlayed(*emoji);
  });
}

void EmojiAi::PlayRandomEmoji() {
  if (::Engine::Random::Value() > skipEndEmojiChance) {
    if (const auto* emoji = AnyOf(allEmojis_)) EmojiPlayed(*emoji);
  }
  timeUntilLastEmojiWasPlayed = 0.0f;
  timeToPlayRandomEmoji = ::Engine::Random::Range(minRandomEmojiDelay, maxRandomEmojiDelay);
}

void EmojiAi::Update() {
  timeUntilLastEmojiWasPlayed += ::Engine::Time::DeltaTime();
  if (timeUntilLastEmojiWasPlayed > timeToPlayRandomEmoji) PlayRandomEmoji();
}

void EmojiAi::OnEndingStarted(bool isPlayerWon) {
  // The next opponent gets a new name only after a win.
  shouldChangeNickname() = isPlayerWon;
  if (::Engine::Random::Value() < skipEndEmojiChance) return;
  if (isPlayerWon) {
    PlaySadEmoji(::Engine::Random::Range(minEmojiDelay, maxEmojiDelay));
  } else {
    PlayHappyEmoji(::Engine::Random::Range(0.0f, kHappyEmojiMaxDelay));
  }
}

void EmojiAi::OnMatchPlayed() { SetEnabled(true); }

void EmojiAi::OnMatchCompleted() { SetEnabled(false); }

void EmojiAi::OnMatchRestored() {
  SetEnabled(false);
  SetNickname();
}

}  // namespace Game::Player

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
struct Sprite;
}

namespace Utils {
struct Transition;
}

namespace Game::Car {
class VersusManager;
}

namespace Game::Player {

// The opponent's persona: a nickname and a flag from the tournament room, and emoji reactions
// during and after the fight.
class EmojiAi : public ::Engine::Behaviour {
 public:
  static constexpr float kHappyEmojiMaxDelay = 0.2f;
  static constexpr std::size_t kAllEmojisCapacity = 6;

  // Delay range of the sad emoji after the player wins, seconds.
  float minEmojiDelay = 0.1f;
  float maxEmojiDelay = 2.0f;
  float skipEndEmojiChance = 0.2f;
  // Interval range between emojis during the fight, and the first interval.
  float minRandomEmojiDelay = 2.0f;
  float maxRandomEmojiDelay = 8.0f;
  float timeToPlayRandomEmoji = 3.0f;
  std::vector<std::string> sadEmojis;
  std::vector<std::string> happyEmojis;
  std::vector<std::shared_ptr<const ::Engine::Sprite>> flags;
  int flagIndex = 0;
  std::string nickname;
  float timeUntilLastEmojiWasPlayed = 0.0f;

  // Bindable.
  ::Engine::Event<const std::string&> OnNickNameChanged;
  ::Engine::Event<const std::shared_ptr<const ::Engine::Sprite>&> OnFlagChanged;
  // The emoji to show over the opponent's car.
  ::Engine::Event<const std::string&> EmojiPlayed;

  // In the current run of the game: the last opponent's nickname, kept after a loss or a retry, and
  // whether the next opponent gets a new one (after a win).
  static std::string& lastNickname();
  static bool& shouldChangeNickname();

  // The flag of a nickname: a stable hash of it, taken as an unsigned value, modulo the flag count
  // (0 when there are no flags).
  static int FlagIndexFor(std::string_view nickname, std::size_t flagCount);
  static std::uint32_t StableHash(std::string_view text);

  void SetNickname();
  void PlaySadEmoji(float delay);
  void PlayHappyEmoji(float delay);
  void PlayRandomEmoji();

  const std::vector<std::string>& AllEmojis() const { return allEmojis_; }

 protected:
  // Joins the emoji lists and follows the match.
  void Awake() override;
  // The first frame names the opponent.
  void Start() override;
  void Update() override;

 private:
  void OnMatchPlayed();
  void OnEndingStarted(bool isPlayerWon);
  void OnMatchCompleted();
  void OnMatchRestored();
  // The match among the parents: its start, ending, completion and restore.
  void FollowMatch();
  void PlayDelayed(const std::vector<std::string>& emojis, float delay);

  std::vector<std::string> allEmojis_;
  ::Engine::Ref<Car::VersusManager> versus_;
  std::shared_ptr<::Utils::Transition> delayedEmoji_;
  ::Engine::Connection played_;
  ::Engine::Connection endingStarted_;
  ::Engine::Connection completed_;
  ::Engine::Connection restored_;
};

}  // namespace Game::Player

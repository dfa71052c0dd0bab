#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "game/duel/hud/floating_bonus_cash.h"
#include "game/foundation/pools/node_pool.h"
#include "game/foundation/windows/window_singleton.h"

namespace Utils {
struct Transition;
}

namespace Engine {
class Transform;
struct Collision;
}  // namespace Engine

namespace Game::Car {
class CarFacade;
struct RewardInfo;
}  // namespace Game::Car

namespace Game::Player {
class EmojiAi;
}

namespace Game::UI {

class Emoji;
class Nickname;

// Labels pinned to moving things: both drivers' nicknames (the opponent's with a flag), short-lived
// emojis over either car, and a rising cash label at every obstacle the player's car hits first.
class DynamicObjectsWindow : public ::Utils::UI::WindowSingleton<DynamicObjectsWindow> {
 public:
  // The cash label rises this many world units over its life.
  static constexpr float kFloatingCashRise = 3.0f;

  ::Engine::AnimationCurve emojiScaleAnimationCurve = ::Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
  float emojiDuration = 1.0f;
  glm::vec3 nicknameOffset{0.0f, 5.0f, 0.0f};
  glm::vec3 emojiOffset{0.0f, -2.0f, 5.0f};
  ::Engine::Ref<Emoji> playerEmoji;
  ::Engine::Ref<Emoji> opponentEmoji;
  ::Engine::Ref<Nickname> playerNickname;
  ::Engine::Ref<Nickname> opponentNickname;
  // Holds the cash label template.
  ::Engine::Ref<::Engine::Transform> floatingBonusPoolTransform;
  float floatingTextDuration = 1.0f;

  void ShowPlayerEmoji(const std::string& emoji);
  void ShowOpponentEmoji(const std::string& emoji);
  // The cash label's text: the match's cash per obstacle as an integer.
  static std::string FloatingCashText(std::int32_t cashForObstacle);

 protected:
  // Finds the opponent's car and persona through the level, builds the cash pool and subscribes.
  void Init() override;
  // Every physics step: both nicknames pinned over their cars.
  void FixedUpdate() override;

 private:
  void OnPlay();
  void OnRestore();
  void OnCompleted(const Car::RewardInfo& reward);
  void ShowFloatingCash(const ::Engine::Collision& collision);
  void ShowEmoji(Emoji& emoji, ::Engine::Transform* over, const std::string& text,
                 std::shared_ptr<::Utils::Transition>& running);

  ::Engine::Ref<Car::CarFacade> opponentCarFacade_;
  ::Engine::Ref<Player::EmojiAi> opponent_;
  ::Utils::NodePool<FloatingBonusCash> floatingBonusPool_;
  ::Engine::Connection opponentEmoji_;
  ::Engine::Connection opponentFlag_;
  ::Engine::Connection opponentNickname_;
  ::Engine::Connection played_;
  ::Engine::Connection restored_;
  ::Engine::Connection completed_;
  ::Engine::Connection floatingCash_;
  std::shared_ptr<::Utils::Transition> playerEmojiTransition_;
  std::shared_ptr<::Utils::Transition> opponentEmojiTransition_;
};

}  // namespace Game::UI

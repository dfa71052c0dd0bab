/*
 * Keeps screen labels over world objects for the length of a match. Init finds the opponent and
 * subscribes to the match and to the opponent's persona; from then on those events drive the
 * window. Nicknames are pinned again on each physics step, while emojis and cash labels are moved
 * by timed transitions that place them, animate them and put them away at the end. The cash
 * subscription lives only from a match's start to its restore, and each car has one transition
 * slot for its emoji.
 */
#include "game/duel/hud/dynamic_objects_window.h"

#include <algorithm>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/collision_detector.h"
#include "game/duel/hud/emoji.h"
#include "game/duel/hud/nickname.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/match/versus_maneger_config.h"
#include "game/duel/opponent/emoji_ai.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/transitions/transitions_manager.h"

namespace Game::UI {

namespace {

::Game::Level::IDuelLevel* Level() { return ::Game::Level::IDuelLevel::Instance(); }

// The player's car: the profile lives on the car's object.
::Engine::Transform* PlayerCar() {
  auto* level = Level();
  auto* player = level != nullptr ? level->Player() : nullptr;
  return player != nullptr ? &player->Transform() : nullptr;
}

void SetShown(DynamicUiElement* element, bool shown) {
  if (element != nullptr) element->GameObject().SetActive(shown);
}

// Takes the caller's slot by reference and empties it even when there is no manager. An emoji that
// ran to its end leaves its transition in the slot, so the one passed to the manager may already
// have finished.
void StopTransition(std::shared_ptr<::Utils::Transition>& transition) {
  if (!transition) return;
  if (auto* manager = ::Utils::TransitionsManager::Instance()) manager->StopTransition(transition);
  transition.reset();
}

::Game::Car::VersusManager* Match() {
  auto* level = Level();
  return level != nullptr ? level->VersusManager() : nullptr;
}

}  // namespace

void DynamicObjectsWindow::Init() {
  auto* versus = Match();
  if (versus != nullptr) {
    // The opponent's car is read once here and not again at later matches; the persona is looked
    // up on that same car object.
    opponentCarFacade_ = versus->opponentCarFacade;
    if (auto* car = opponentCarFacade_.Get()) opponent_ = car->GameObject().GetComponent<Player::EmojiAi>();
  }
  // The opponent's nickname stays hidden until the match starts; its flag and text can be filled
  // in meanwhile by the persona's events.
  SetShown(opponentNickname.Get(), false);
  if (auto* base = floatingBonusPoolTransform.Get()) floatingBonusPool_.Init(*base);
  if (auto* persona = opponent_.Get()) {
    opponentEmoji_ = persona->EmojiPlayed.Connect(::Engine::Bind(this, &DynamicObjectsWindow::ShowOpponentEmoji));
    ::Engine::Ref<DynamicObjectsWindow> self(this);
    // The callbacks hold a Ref to the window and look the label up on each call, so an event that
    // comes after either has gone does nothing.
    opponentFlag_ = persona->OnFlagChanged.Connect([self](const std::shared_ptr<const ::Engine::Sprite>& flag) {
      auto* window = self.Get();
      auto* label = window != nullptr ? window->opponentNickname.Get() : nullptr;
      if (auto* image = label != nullptr ? label->flag.Get() : nullptr) image->sprite = flag;
    });
    opponentNickname_ = persona->OnNickNameChanged.Connect([self](const std::string& name) {
      auto* window = self.Get();
      auto* label = window != nullptr ? window->opponentNickname.Get() : nullptr;
      if (auto* text = label != nullptr ? label->text.Get() : nullptr) text->SetText(name);
    });
  }
  if (versus != nullptr) {
    played_ = versus->Played.Connect(::Engine::Bind(this, &DynamicObjectsWindow::OnPlay));
    restored_ = versus->Restored.Connect(::Engine::Bind(this, &DynamicObjectsWindow::OnRestore));
    completed_ = versus->Completed.Connect(::Engine::Bind(this, &DynamicObjectsWindow::OnCompleted));
  }
}

void DynamicObjectsWindow::OnPlay() {
  SetShown(opponentNickname.Get(), true);
  // Dropped first so that a start without a detector leaves no old subscription behind; the
  // player's car is looked up afresh for each match.
  floatingCash_.Disconnect();
  auto* level = Level();
  auto* player = level != nullptr ? level->Player() : nullptr;
  auto* car = player != nullptr ? player->carFacade.Get() : nullptr;
  if (auto* detector = car != nullptr ? car->collisionDetector.Get() : nullptr) {
    floatingCash_ =
        detector->CollisionEnteredFirstTime.Connect(::Engine::Bind(this, &DynamicObjectsWindow::ShowFloatingCash));
  }
  SetShown(playerNickname.Get(), true);
}

void DynamicObjectsWindow::OnRestore() {
  // Hits after a restore raise no cash labels until the next start connects again.
  floatingCash_.Disconnect();
  Hide();
}

void DynamicObjectsWindow::OnCompleted(const Car::RewardInfo&) { SetShown(opponentNickname.Get(), false); }

void DynamicObjectsWindow::ShowFloatingCash(const ::Engine::Collision& collision) {
  auto* manager = ::Utils::TransitionsManager::Instance();
  auto* versus = Match();
  // These checks come before an item is taken from the pool: the label goes back only when its
  // transition ends, so without a manager it would never return.
  if (manager == nullptr || !floatingBonusPool_.IsInited() || collision.collider == nullptr) return;
  auto& label = floatingBonusPool_.GetItem();
  // The obstacle's own node, not the contact point: the label rises from the thing that was hit.
  const glm::vec3 origin = collision.collider->Transform().Position();
  // Without a match or its config, the amount falls back to the default of a freshly built config.
  const std::int32_t cash = versus != nullptr && versus->config ? versus->config->cashForObstacle
                                                                : Car::VersusManegerConfig{}.cashForObstacle;
  if (auto* text = label.cashText.Get()) text->SetText(FloatingCashText(cash));
  ::Engine::Ref<FloatingBonusCash> ref(&label);
  // The origin is captured by value, so the label keeps rising from where the obstacle stood at
  // the hit even if it is knocked away. At half progress the label is 1.5 units up with an alpha
  // of 0.5.
  auto rise = [ref, origin](float progress) {
    auto* alive = ref.Get();
    if (alive == nullptr) return;
    alive->UpdatePosition(origin + glm::vec3(0.0f, kFloatingCashRise * progress, 0.0f));
    if (auto* group = alive->canvasGroup.Get()) group->alpha = 1.0f - progress;
  };
  // Applied at once, since a reused label may still hold the position and faded alpha of its last
  // flight until the transition first calls back.
  rise(0.0f);
  // The label goes back to the pool only here, and the Ref covers a label destroyed before its
  // time is up.
  manager->StartTransition(floatingTextDuration, rise, [ref] {
    if (auto* alive = ref.Get()) alive->ReturnObjectToPool();
  });
}

void DynamicObjectsWindow::FixedUpdate() {
  auto* level = Level();
  auto* player = level != nullptr ? level->Player() : nullptr;
  if (auto* label = playerNickname.Get(); label != nullptr && player != nullptr) {
    // The player's name is read again on each step, so a rename shows without an event; the
    // opponent's name comes through OnNickNameChanged instead.
    if (auto* text = label->text.Get()) text->SetText(player->nickname());
    label->UpdatePosition(player->Transform().Position() + nicknameOffset);
  }
  auto* opponent = opponentCarFacade_.Get();
  if (auto* label = opponentNickname.Get(); label != nullptr && opponent != nullptr) {
    // With the default offset, a car at (2, 0, 10) has its nickname pinned at the world point (2,
    // 5, 10).
    label->UpdatePosition(opponent->Transform().Position() + nicknameOffset);
  }
}

std::string DynamicObjectsWindow::FloatingCashText(std::int32_t cashForObstacle) {
  return std::to_string(cashForObstacle);
}

void DynamicObjectsWindow::ShowPlayerEmoji(const std::string& emoji) {
  if (auto* label = playerEmoji.Get()) ShowEmoji(*label, PlayerCar(), emoji, playerEmojiTransition_);
}

void DynamicObjectsWindow::ShowOpponentEmoji(const std::string& emoji) {
  auto* opponent = opponentCarFacade_.Get();
  if (auto* label = opponentEmoji.Get(); label != nullptr && opponent != nullptr) {
    ShowEmoji(*label, &opponent->Transform(), emoji, opponentEmojiTransition_);
  }
}

// Shared by both cars: the label is switched on, pinned over its car while the curve scales it,
// and switched off at the end. The caller passes its own slot, so an emoji over one car does not
// cut short the other's.
void DynamicObjectsWindow::ShowEmoji(Emoji& emoji, ::Engine::Transform* over, const std::string& text,
                                     std::shared_ptr<::Utils::Transition>& running) {
  auto* manager = ::Utils::TransitionsManager::Instance();
  if (over == nullptr || manager == nullptr) return;
  // A new emoji over the same car replaces the one still shown, so the older one's end does not
  // take the new one away early.
  StopTransition(running);
  emoji.GameObject().SetActive(true);
  if (auto* label = emoji.text.Get()) label->SetText(text);
  ::Engine::Ref<Emoji> ref(&emoji);
  ::Engine::Ref<::Engine::Transform> car(over);
  ::Engine::Ref<DynamicObjectsWindow> self(this);
  // Runs on each transition update, so the emoji follows a moving car; if the label, window or car
  // has gone, it leaves things as they are.
  auto pin = [ref, car, self](float progress) {
    auto* alive = ref.Get();
    auto* window = self.Get();
    if (alive == nullptr || window == nullptr || !car) return;
    alive->UpdatePosition(car->Position() + window->emojiOffset);
    // The clamp cuts off any overshoot in the curve: a value of 1.2 is drawn at scale 1, and a
    // negative one at 0 rather than mirrored.
    const float scale = std::clamp(window->emojiScaleAnimationCurve.Evaluate(progress), 0.0f, 1.0f);
    alive->Transform().SetLocalScale(glm::vec3(scale));
  };
  // Places and scales the label at once, so it does not show where the previous emoji ended.
  pin(0.0f);
  running = manager->StartTransition(emojiDuration, pin, [ref] {
    if (auto* alive = ref.Get()) alive->GameObject().SetActive(false);
  });
}

}  // namespace Game::UI

#include "game/duel/hud/dynamic_objects_window.h"

#include <algorithm>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "game/duel/hud/emoji.h"
#include "game/duel/hud/nickname.h"
#include "game/duel/level/duel_level.h"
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

void StopTransition(std::shared_ptr<::Utils::Transition>& transition) {
  if (!transition) return;
  if (auto* manager = ::Utils::TransitionsManager::Instance()) manager->StopTransition(transition);
  transition.reset();
}

}  // namespace

void DynamicObjectsWindow::Init() {
  SetShown(opponentNickname.Get(), false);
  if (auto* base = floatingBonusPoolTransform.Get()) floatingBonusPool_.Init(*base);
}

void DynamicObjectsWindow::FixedUpdate() {
  auto* level = Level();
  auto* player = level != nullptr ? level->Player() : nullptr;
  if (auto* label = playerNickname.Get(); label != nullptr && player != nullptr) {
    if (auto* text = label->text.Get()) text->SetText(player->nickname());
    label->UpdatePosition(player->Transform().Position() + nicknameOffset);
  }
}

std::string DynamicObjectsWindow::FloatingCashText(std::int32_t cashForObstacle) {
  return std::to_string(cashForObstacle);
}

void DynamicObjectsWindow::ShowPlayerEmoji(const std::string& emoji) {
  if (auto* label = playerEmoji.Get()) ShowEmoji(*label, PlayerCar(), emoji, playerEmojiTransition_);
}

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
  auto pin = [ref, car, self](float progress) {
    auto* alive = ref.Get();
    auto* window = self.Get();
    if (alive == nullptr || window == nullptr || !car) return;
    alive->UpdatePosition(car->Position() + window->emojiOffset);
    const float scale = std::clamp(window->emojiScaleAnimationCurve.Evaluate(progress), 0.0f, 1.0f);
    alive->Transform().SetLocalScale(glm::vec3(scale));
  };
  pin(0.0f);
  running = manager->StartTransition(emojiDuration, pin, [ref] {
    if (auto* alive = ref.Get()) alive->GameObject().SetActive(false);
  });
}

}  // namespace Game::UI

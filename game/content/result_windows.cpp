#include "game/content/result_windows.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/gameplay_scene.h"
#include "game/content/screen_parts.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/result/result_route.h"

namespace Game::Content {

namespace {

using namespace ScreenParts;
using Engine::SceneObject;
using Engine::Vector2;

constexpr Vector2 kPanelSize{900.0f, 1100.0f};
constexpr Vector2 kVideoButtonPosition{0.0f, -230.0f};
constexpr Vector2 kVideoButtonSize{700.0f, 190.0f};
constexpr Vector2 kNormalButtonPosition{0.0f, -440.0f};
constexpr Vector2 kNormalButtonSize{520.0f, 130.0f};

void AddRewardRows(SceneObject& panel, Game::Screens::CompleteWindow& window) {
  AddLabel(panel, "MatchCaption", {0.5f, 0.5f}, {-200.0f, 300.0f}, {360.0f, 80.0f}, "result_match_reward", 50.0f, kInk,
           true);
  window.matchRewardText = &AddLabel(panel, "MatchReward", {0.5f, 0.5f}, {200.0f, 300.0f}, {360.0f, 80.0f}, "0", 60.0f,
                                     kAccent);
  AddLabel(panel, "BonusCaption", {0.5f, 0.5f}, {-200.0f, 190.0f}, {360.0f, 80.0f}, "result_bonus_reward", 50.0f, kInk,
           true);
  window.bonusRewardText = &AddLabel(panel, "BonusReward", {0.5f, 0.5f}, {200.0f, 190.0f}, {360.0f, 80.0f}, "0", 60.0f,
                                     kAccent);
}

void AddMultiplierBadge(SceneObject& panel, const Sprites& sprites, Game::Screens::CompleteWindow& window) {
  auto& badge = Child(panel, "Multiplier");
  Place(badge, {0.5f, 0.5f}, {0.0f, 40.0f}, {220.0f, 150.0f});
  window.multiplierImage = &AddImage(badge, sprites, "Circle", kAccent);
  window.bonusCashMultiplierText = &AddLabel(badge, "Factor", {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 150.0f}, "", 80.0f,
                                             Engine::Color(0.06f, 0.07f, 0.10f, 1.0f));
  badge.SetActive(true);
  window.multiplier = &badge.Transform();
  window.multiplierStartColor = kAccent;
  window.multiplierEndColor = kInk;
}

void AddVideoButton(SceneObject& panel, const Sprites& sprites, Game::Screens::CompleteWindow& window) {
  auto& object = Child(panel, "VideoButton");
  Place(object, {0.5f, 0.5f}, kVideoButtonPosition, kVideoButtonSize);
  auto& button = AddButton(object, sprites, kVideo);
  Engine::Ref<Game::Screens::CompleteWindow> result(&window);
  button.onClick += [result] {
    if (auto* alive = result.Get()) alive->WatchAd();
  };
  window.adRewardButtonText = &AddLabel(object, "Reward", {0.5f, 0.5f}, {0.0f, 0.0f}, kVideoButtonSize, "", 76.0f, kInk);
  object.SetActive(true);
}

void AddNormalButton(SceneObject& panel, const Sprites& sprites, Game::Screens::CompleteWindow& window) {
  auto& object = Child(panel, "NormalButton");
  Place(object, {0.5f, 0.5f}, kNormalButtonPosition, kNormalButtonSize);
  window.normalButtonCanvasGroup = &object.AddComponent<Engine::CanvasGroup>();
  auto& button = AddButton(object, sprites, kShade);
  Engine::Ref<Game::Screens::CompleteWindow> result(&window);
  button.onClick += [result] {
    if (auto* alive = result.Get()) alive->GetStandardReward();
  };
  window.restartButtonText = &AddLabel(object, "Reward", {0.5f, 0.5f}, {0.0f, 0.0f}, kNormalButtonSize, "", 56.0f, kInk);
  object.SetActive(true);
}

}  // namespace

void AddResultWindows(GameplaySceneContext& context) {
  const auto sprites = Sprites::Load();
  auto& object = WindowObject(context.canvasRoot, "CompleteWindow");
  // The backdrop keeps presses off the road and the menu below.
  auto& backdrop = AddImage(object, sprites, "", kDim);
  backdrop.raycastTarget = true;
  auto& window = object.AddComponent<Game::Screens::CompleteWindow>();

  auto& panel = Child(object, "Panel");
  Place(panel, {0.5f, 0.5f}, {0.0f, 0.0f}, kPanelSize);
  window.bgImage = &AddImage(panel, sprites, "Panel", kShade, true);
  window.winBgSprite = sprites.Get("Panel");
  window.loseBgSprite = sprites.Get("Panel");
  AddRewardRows(panel, window);
  AddMultiplierBadge(panel, sprites, window);
  AddVideoButton(panel, sprites, window);
  AddNormalButton(panel, sprites, window);
  panel.SetActive(true);
  window.autoInitialize = true;
  object.SetActive(true);

  Engine::SceneObject::Create("ResultRoute").AddComponent<Game::Screens::ResultRoute>();
}

}  // namespace Game::Content

#include "game/content/menu_windows.h"

#include <array>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/gameplay_scene.h"
#include "game/content/screen_parts.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/main_menu/play_button.h"
#include "game/screens/main_menu/upgrade_button.h"
#include "game/screens/main_menu/upgrades_content.h"

namespace Game::Content {

namespace {

using namespace ScreenParts;
using Engine::SceneObject;
using Engine::Vector2;

// Bottom-anchored, in reference pixels: PLAY under the row of upgrades, both within thumb reach.
constexpr Vector2 kUpgradeSize{310.0f, 300.0f};
constexpr float kUpgradeSpacing = 340.0f;
constexpr float kUpgradesY = 560.0f;
constexpr Vector2 kPlayPosition{0.0f, 250.0f};
constexpr Vector2 kPlaySize{640.0f, 190.0f};

struct UpgradeKind {
  const char* objectName;
  const char* titleKey;
};
constexpr std::array<UpgradeKind, Game::Screens::MainWindow::kKinds> kKinds{
    {{"Engine Button", "upgrade_engine"}, {"Boost Button", "upgrade_boost"}, {"Bonus Button", "upgrade_bonus"}}};

Game::Screens::UpgradeButton& AddUpgradeButton(SceneObject& panel, const Sprites& sprites, const UpgradeKind& kind,
                                               float x) {
  auto& object = Child(panel, kind.objectName);
  Place(object, {0.5f, 0.5f}, {x, 0.0f}, kUpgradeSize);
  auto& button = AddButton(object, sprites, kShade);
  auto& upgrade = object.AddComponent<Game::Screens::UpgradeButton>();
  upgrade.button = &button;

  AddLabel(object, "Title", {0.5f, 1.0f}, {0.0f, -45.0f}, {290.0f, 60.0f}, kind.titleKey, 46.0f, kAccent, true);
  upgrade.levelText = &AddLabel(object, "Level", {0.5f, 1.0f}, {0.0f, -105.0f}, {290.0f, 50.0f}, "", 34.0f, kInk);

  auto& progress = Child(object, "Progress");
  Place(progress, {0.5f, 0.5f}, {0.0f, -5.0f}, {250.0f, 22.0f});
  AddImage(progress, sprites, "Bar", kDim, true);
  auto& effectFill = Child(progress, "EffectFill");
  Engine::EnsureRectTransform(effectFill).Stretch();
  auto& effectImage = AddImage(effectFill, sprites, "Bar", kInk, true);
  effectImage.type = Engine::Image::Type::Filled;
  effectImage.fillMethod = Engine::Image::FillMethod::Horizontal;
  effectFill.SetActive(true);
  auto& fill = Child(progress, "Fill");
  Engine::EnsureRectTransform(fill).Stretch();
  auto& fillImage = AddImage(fill, sprites, "Bar", kGo, true);
  fillImage.type = Engine::Image::Type::Filled;
  fillImage.fillMethod = Engine::Image::FillMethod::Horizontal;
  fill.SetActive(true);
  progress.SetActive(true);
  upgrade.fillProgressImage = &fillImage;
  upgrade.effectFillProgressImage = &effectImage;

  auto& priceSection = Child(object, "PriceSection");
  Place(priceSection, {0.5f, 0.0f}, {0.0f, 60.0f}, {290.0f, 80.0f});
  upgrade.priceText = &AddLabel(priceSection, "Price", {0.5f, 0.5f}, {0.0f, 0.0f}, {290.0f, 80.0f}, "", 52.0f, kInk);
  priceSection.SetActive(true);
  upgrade.priceSection = &priceSection;

  auto& adSection = Child(object, "AdSection");
  Place(adSection, {0.5f, 0.0f}, {0.0f, 60.0f}, {270.0f, 84.0f});
  AddImage(adSection, sprites, "Panel", kVideo, true);
  AddLabel(adSection, "Free", {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 80.0f}, "upgrade_for_video", 44.0f, kInk, true);
  upgrade.adSection = &adSection;

  auto& locked = Child(object, "Locked");
  Engine::EnsureRectTransform(locked).Stretch();
  AddImage(locked, sprites, "Panel", kDim, true);
  upgrade.lockedImg = &locked;

  auto& coin = Child(object, "Coin");
  Place(coin, {0.5f, 0.0f}, {0.0f, 60.0f}, {10.0f, 10.0f});
  coin.SetActive(true);
  upgrade.coinImage = &coin.Transform();

  auto& reward = Child(object, "RewardInfo");
  Place(reward, {0.5f, 1.0f}, {0.0f, 40.0f}, {300.0f, 60.0f});
  auto& rewardGroup = reward.AddComponent<Engine::CanvasGroup>();
  rewardGroup.alpha = 0.0f;
  upgrade.rewardInfo = &AddText(reward, "", 44.0f, kAccent);
  upgrade.rewardInfoContent = &rewardGroup;
  reward.SetActive(true);

  object.SetActive(true);
  return upgrade;
}

void AddUpgrades(SceneObject& windowObject, const Sprites& sprites, Game::Screens::MainWindow& window) {
  auto& panel = Child(windowObject, "UpgradesContent");
  Place(panel, {0.5f, 0.0f}, {0.0f, kUpgradesY}, {3.0f * kUpgradeSpacing, kUpgradeSize.y});
  auto& content = panel.AddComponent<Game::Screens::UpgradesContent>();
  content.canvasGroup = &panel.AddComponent<Engine::CanvasGroup>();
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const float x = (static_cast<float>(i) - 1.0f) * kUpgradeSpacing;
    window.allUpgradeButtons[i] = &AddUpgradeButton(panel, sprites, kKinds[i], x);
  }
  window.engineButton = window.allUpgradeButtons[0];
  window.boostButton = window.allUpgradeButtons[1];
  window.bonusButton = window.allUpgradeButtons[2];
  panel.SetActive(true);
}

void AddPlayButton(SceneObject& windowObject, const Sprites& sprites) {
  auto& object = Child(windowObject, "PlayButton");
  Place(object, {0.5f, 0.0f}, kPlayPosition, kPlaySize);
  AddButton(object, sprites, kGo);
  object.AddComponent<Game::Screens::PlayButton>();
  AddLabel(object, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, kPlaySize, "play_button", 96.0f, kInk, true);
  object.SetActive(true);
}

}  // namespace

void AddMenuWindows(GameplaySceneContext& context) {
  const auto sprites = Sprites::Load();
  auto& object = WindowObject(context.canvasRoot, "MainWindow");
  auto& window = object.AddComponent<Game::Screens::MainWindow>();
  object.AddComponent<Game::Screens::MainScreen>();
  AddUpgrades(object, sprites, window);
  AddPlayButton(object, sprites);
  window.autoInitialize = true;
  object.SetActive(true);
}

}  // namespace Game::Content

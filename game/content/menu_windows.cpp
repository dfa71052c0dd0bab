/*
 * Builds the main menu over the road: a row of three upgrade buttons and the PLAY button under one
 * window. AddMenuWindows creates the window and its logic, AddUpgrades fills the window's button
 * array from kKinds, and AddUpgradeButton makes the parts of one button and stores pointers to
 * them in its UpgradeButton. Objects are switched off while logic is attached and switched on once
 * their pointers are set, so no component starts half wired. The texts and bars left empty here
 * are for that logic to fill.
 */
#include "game/content/menu_windows.h"

#include <array>
#include <memory>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/content/gameplay_scene.h"
#include "game/content/ui_kit.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/main_menu/play_button.h"
#include "game/screens/main_menu/upgrade_button.h"
#include "game/screens/main_menu/upgrades_content.h"

namespace Game::Content {

namespace {

using Engine::SceneObject;
using Engine::Vector2;

// Bottom-anchored, in reference pixels: PLAY under the row of upgrades, both within thumb reach,
// PLAY left of the RPM dial in the lower right corner (which the start mini-game uses on the menu).
constexpr Vector2 kUpgradeSize{310.0f, 320.0f};
// Centre to centre: buttons 310 wide leave gaps of 30.
constexpr float kUpgradeSpacing = 340.0f;
constexpr float kUpgradesY = 600.0f;
constexpr Vector2 kPlaySize{560.0f, 190.0f};
constexpr float kPlayX = -110.0f;
constexpr float kPlayY = 260.0f;

struct UpgradeKind {
  const char* objectName;
  const char* titleKey;
  std::string_view icon;
};
// The order is fixed by AddUpgrades, which takes entry 0 as engine, 1 as boost and 2 as bonus.
const std::array<UpgradeKind, Game::Screens::MainWindow::kKinds> kKinds{
    {{"Engine Button", "upgrade_engine", UiSprite::kBolt},
     {"Boost Button", "upgrade_boost", UiSprite::kArrow},
     {"Bonus Button", "upgrade_bonus", UiSprite::kCoin}}};

// A filled image across a bar, filling from the left.
Engine::Image& AddFill(const UiKit& kit, SceneObject& bar, const std::string& name, Engine::Color color) {
  // The inset of 4 leaves the bar's frame visible around the fill, which starts empty.
  auto& fill = kit.Inset(bar, name, UiBox::Fill(4.0f), color);
  fill.sprite = kit.Sprite(UiSprite::kBarFill);
  fill.type = Engine::Image::Type::Filled;
  fill.fillMethod = Engine::Image::FillMethod::Horizontal;
  fill.fillAmount = 0.0f;
  return fill;
}

Game::Screens::UpgradeButton& AddUpgradeButton(const UiKit& kit, SceneObject& panel, const UpgradeKind& kind, float x) {
  // The built-in caption stays empty because the button gets its own title, level and price labels
  // below.
  auto control = kit.Button(panel, kind.objectName, UiBox::Centered({x, 0.0f}, kUpgradeSize), ButtonStyle::Secondary, "");
  SceneObject& object = *control.object;
  // Its logic joins the control it sits on.
  object.SetActive(false);
  auto& upgrade = object.AddComponent<Game::Screens::UpgradeButton>();
  upgrade.button = control.button;

  kit.Label(object, "Title", UiBox::Row(1.0f, -40.0f, 56.0f, 10.0f), kind.titleKey, LabelStyle::Of(46.0f, Palette::kTitle, true));
  kit.Icon(object, "Icon", kind.icon, UiBox::At({0.5f, 1.0f}, {0.0f, -108.0f}, {70.0f, 70.0f}, {0.5f, 0.5f}));
  upgrade.levelText = &kit.PlainLabel(object, "Level", UiBox::Row(0.0f, 148.0f, 40.0f, 10.0f), "", LabelStyle::Of(34.0f));

  auto& bar = kit.Inset(object, "Progress", UiBox::Row(0.0f, 108.0f, 22.0f, 30.0f), Palette::kTrack).GameObject();
  bar.GetComponent<Engine::Image>()->sprite = kit.Sprite(UiSprite::kBarFrame);
  // Created before the main fill, so it lies beneath it and shows just where it reaches further.
  upgrade.effectFillProgressImage = &AddFill(kit, bar, "EffectFill", Palette::kText);
  upgrade.fillProgressImage = &AddFill(kit, bar, "Fill", Palette::kCoinGold);

  auto& price = UiKit::Node(object, "PriceSection", UiBox::Row(0.0f, 50.0f, 80.0f, 10.0f));
  upgrade.priceText = &kit.PriceLabel(price, "Price", UiBox::Fill(), LabelStyle::Of(52.0f, Palette::kCoinGold, true));
  price.SetActive(true);
  upgrade.priceSection = &price;

  // Takes the same place at the bottom of the button as the price, so one of the two should be
  // visible at a time. The price is on at first and this is off.
  auto& video = kit.Inset(object, "AdSection", UiBox::Row(0.0f, 50.0f, 84.0f, 20.0f), Palette::kPrimaryButton).GameObject();
  video.SetActive(false);
  kit.Icon(video, "Video", UiSprite::kVideo, UiBox::At({0.0f, 0.5f}, {45.0f, 0.0f}, {60.0f, 60.0f}, {0.5f, 0.5f}));
  kit.Label(video, "Free", UiBox{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {35.0f, 0.0f}, {-80.0f, 0.0f}}, "upgrade_for_video",
            LabelStyle::Of(44.0f, Palette::kTextOnButton, true));
  upgrade.adSection = &video;

  // Over an upgrade the player cannot pay for: the face dims and a lock shows.
  auto& locked = kit.Inset(object, "Locked", UiBox::Fill(), Engine::Color(0.0f, 0.0f, 0.0f, 0.45f)).GameObject();
  kit.Icon(locked, "Lock", UiSprite::kLock, UiBox::At({1.0f, 1.0f}, {-36.0f, -36.0f}, {50.0f, 50.0f}, {0.5f, 0.5f}),
           Palette::kTextMuted);
  locked.SetActive(false);
  upgrade.lockedImg = &locked;

  // An empty node with no picture of its own: the logic gets its transform, a point near the
  // button's lower edge.
  auto& coin = UiKit::Node(object, "CoinStart", UiBox::At({0.5f, 0.0f}, {0.0f, 55.0f}, {10.0f, 10.0f}));
  coin.SetActive(true);
  upgrade.coinImage = &coin.Transform();

  auto& reward = UiKit::Node(object, "RewardInfo", UiBox::At({0.5f, 1.0f}, {0.0f, 50.0f}, {300.0f, 60.0f}));
  auto& rewardGroup = reward.AddComponent<Engine::CanvasGroup>();
  // Hidden by alpha while the object stays active, so it can be faded in through the group without
  // switching it on.
  rewardGroup.alpha = 0.0f;
  upgrade.rewardInfo = &kit.PlainLabel(reward, "Text", UiBox::Fill(), "", LabelStyle::Of(46.0f, Palette::kCoinGold, true));
  upgrade.rewardInfoContent = &rewardGroup;
  reward.SetActive(true);

  // Last, after the button's pointers are set; turning it on earlier would start the logic with
  // some of them null.
  object.SetActive(true);
  return upgrade;
}

void AddUpgrades(const UiKit& kit, SceneObject& windowObject, Game::Screens::MainWindow& window) {
  auto& panel = UiKit::Node(windowObject, "UpgradesContent",
                            UiBox::At({0.5f, 0.0f}, {0.0f, kUpgradesY}, {3.0f * kUpgradeSpacing, kUpgradeSize.y}));
  // Off while its logic is put on, so that it is created with its group in place.
  panel.SetActive(false);
  auto& content = panel.AddComponent<Game::Screens::UpgradesContent>();
  content.canvasGroup = &panel.AddComponent<Engine::CanvasGroup>();
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    // Centres three buttons on the panel: -340, 0 and 340. The 1 here and the panel's width of
    // three spacings both assume that count.
    const float x = (static_cast<float>(i) - 1.0f) * kUpgradeSpacing;
    window.allUpgradeButtons[i] = &AddUpgradeButton(kit, panel, kKinds[i], x);
  }
  // Second names for the array's entries, not further buttons, so both ways lead to the same
  // object.
  window.engineButton = window.allUpgradeButtons[0];
  window.boostButton = window.allUpgradeButtons[1];
  window.bonusButton = window.allUpgradeButtons[2];
  panel.SetActive(true);
}

void AddPlayButton(const UiKit& kit, SceneObject& windowObject) {
  auto play = kit.Button(windowObject, "PlayButton", UiBox::At({0.5f, 0.0f}, {kPlayX, kPlayY}, kPlaySize), ButtonStyle::Primary,
                         "play_button", UiSprite::kPlay);
  // A button may come without a label, hence the check before its font is enlarged.
  if (play.label != nullptr) play.label->Settings().fontSize = 96.0f;
  play.object->AddComponent<Game::Screens::PlayButton>();
}

}  // namespace

// The context's canvas root must already exist, as the window is attached to it.
void AddMenuWindows(GameplaySceneContext& context) {
  const UiKit kit;
  // Not dimmed: the menu lies over the road, which stays in view.
  auto& object = kit.WindowRoot(context.canvasRoot, "MainWindow", false);
  auto& window = object.AddComponent<Game::Screens::MainWindow>();
  object.AddComponent<Game::Screens::MainScreen>();
  AddUpgrades(kit, object, window);
  AddPlayButton(kit, object);
  // Set before the window is switched on, so the value is in place when its logic starts.
  window.autoInitialize = true;
  object.SetActive(true);
}

}  // namespace Game::Content

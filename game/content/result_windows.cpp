/*
 * Builds the result screen shown after a match and the separate object that routes to it.
 * AddResultWindows makes the window's object and its component first, then lets the helpers build
 * the rows, the badge and the buttons and store pointers to them in the window's fields. The
 * object is switched on once every field is filled, so the window never starts with a half-built
 * screen. Presses travel from a button's click event through a weak reference to a method of the
 * window.
 */
#include "game/content/result_windows.h"

#include <memory>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/gameplay_scene.h"
#include "game/content/ui_kit.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/result/result_route.h"

namespace Game::Content {

namespace {

using Engine::SceneObject;
using Engine::Vector2;

// The reward rows are measured from the panel's top and the buttons from its bottom, so a change
// of this height widens or narrows the middle, where the badge sits.
constexpr Vector2 kPanelSize{900.0f, 1180.0f};

// The handler keeps a Ref instead of the raw pointer and looks it up at each press, so a click
// that comes after the window is destroyed does nothing.
void OnClick(const UiButton& button, Game::Screens::CompleteWindow& window, void (Game::Screens::CompleteWindow::*action)()) {
  Engine::Ref<Game::Screens::CompleteWindow> ref(&window);
  button.button->onClick += [ref, action] {
    if (auto* alive = ref.Get()) (alive->*action)();
  };
}

// One reward row: its caption at the left, the counted amount with its coin at the right.
Engine::Text& AddRewardRow(const UiKit& kit, SceneObject& panel, const std::string& name, const char* key, float y) {
  auto& row = kit.Inset(panel, name, UiBox::Row(1.0f, y, 120.0f, 60.0f)).GameObject();
  LabelStyle caption = LabelStyle::Of(50.0f, Palette::kTextMuted);
  caption.alignment = Engine::TextAnchor::MiddleLeft;
  // The caption is stretched over the left half of the row and the amount over the right half.
  // Shifting each by 20 and narrowing it by 40 makes them meet exactly in the middle, with 40
  // units free at each outer edge.
  kit.Label(row, "Caption", UiBox{{0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {20.0f, 0.0f}, {-40.0f, 0.0f}}, key, caption);
  LabelStyle amount = LabelStyle::Of(60.0f, Palette::kCoinGold, true);
  amount.alignment = Engine::TextAnchor::MiddleRight;
  return kit.PriceLabel(row, "Amount", UiBox{{0.5f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-20.0f, 0.0f}, {-40.0f, 0.0f}},
                      amount);
}

// The window receives the badge as a graphic, a transform and a text, plus two colours. The start
// colour equals the colour the badge is built with, so the first frame matches.
void AddMultiplierBadge(const UiKit& kit, SceneObject& panel, Game::Screens::CompleteWindow& window) {
  auto& badge = kit.Inset(panel, "Multiplier", UiBox::At({0.5f, 0.5f}, {0.0f, 60.0f}, {260.0f, 150.0f}), Palette::kCoinGold);
  window.multiplierImage = &badge;
  window.bonusCashMultiplierText =
      &kit.PlainLabel(badge.GameObject(), "Factor", UiBox::Fill(10.0f), "", LabelStyle::Of(90.0f, Palette::kTrack, true));
  window.multiplier = &badge.GameObject().Transform();
  window.multiplierStartColor = Palette::kCoinGold;
  window.multiplierEndColor = Palette::kTrophy;
}

void AddButtons(const UiKit& kit, SceneObject& panel, Game::Screens::CompleteWindow& window) {
  // The video's multiplied reward is the larger, greener choice; the plain one sits below it.
  auto video = kit.Button(panel, "VideoButton", UiBox::At({0.5f, 0.0f}, {0.0f, 330.0f}, {720.0f, 190.0f}),
                          ButtonStyle::Primary, "", UiSprite::kVideo);
  // The label's box is 560 wide, the button's 720 less 160, and is moved 50 to the right to leave
  // the left side to the video icon.
  window.adRewardButtonText =
      &kit.PriceLabel(*video.object, "Reward", UiBox{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {50.0f, 0.0f}, {-160.0f, -20.0f}},
                    LabelStyle::Of(76.0f, Palette::kTextOnButton, true));
  // The icon is moved from where the kit put it to the button's left side; a button that came
  // without one is left as it is.
  if (video.icon != nullptr) {
    UiKit::Place(video.icon->GameObject(), UiBox::At({0.0f, 0.5f}, {90.0f, 0.0f}, {110.0f, 110.0f}, {0.5f, 0.5f}));
  }
  OnClick(video, window, &Game::Screens::CompleteWindow::WatchAd);

  auto normal = kit.Button(panel, "NormalButton", UiBox::At({0.5f, 0.0f}, {0.0f, 130.0f}, {520.0f, 140.0f}),
                           ButtonStyle::Secondary, "");
  // The group covers the button with its label, so the window can treat both as one.
  window.normalButtonCanvasGroup = &normal.object->AddComponent<Engine::CanvasGroup>();
  window.restartButtonText =
      &kit.PriceLabel(*normal.object, "Reward", UiBox::Fill(10.0f), LabelStyle::Of(58.0f, Palette::kTextOnButton, true));
  OnClick(normal, window, &Game::Screens::CompleteWindow::GetStandardReward);
}

}  // namespace

void AddResultWindows(GameplaySceneContext& context) {
  const UiKit kit;
  // Dimmed: the road and the menu below take no presses while the reward is shown.
  auto& object = kit.WindowRoot(context.canvasRoot, "CompleteWindow");
  // The component is added before the content, because the helpers below write into its fields.
  auto& window = object.AddComponent<Game::Screens::CompleteWindow>();

  auto& panel = kit.Panel(object, "Panel", UiBox::Centered({0.0f, 0.0f}, kPanelSize));
  // One face for both outcomes: the title and the amounts tell them apart.
  if (auto* face = panel.Transform().Find("Face")) window.bgImage = face->GameObject().GetComponent<Engine::Image>();
  window.winBgSprite = kit.Sprite(UiSprite::kPanel);
  window.loseBgSprite = kit.Sprite(UiSprite::kPanel);
  kit.Title(panel, "result_collect");
  // The two rows hang 140 units apart, at 220 and 360 below the top. A further row would go to
  // -500, and the badge and buttons would need checking against it.
  window.matchRewardText = &AddRewardRow(kit, panel, "MatchRow", "result_match_reward", -220.0f);
  window.bonusRewardText = &AddRewardRow(kit, panel, "BonusRow", "result_bonus_reward", -360.0f);
  AddMultiplierBadge(kit, panel, window);
  AddButtons(kit, panel, window);
  // Set before the object is switched on, so that the window finds the flag when it starts.
  window.autoInitialize = true;
  object.SetActive(true);

  // The route gets an object of its own with no parent, so showing or hiding the window does not
  // switch it off.
  Engine::SceneObject::Create("ResultRoute").AddComponent<Game::Screens::ResultRoute>();
}

}  // namespace Game::Content

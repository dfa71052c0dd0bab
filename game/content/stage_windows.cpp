#include "game/content/stage_windows.h"

#include <string>

#include "engine/particles/particle_system.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/ui_kit.h"
#include "game/screens/result/result_route.h"
#include "game/screens/stage/stage_completed_window.h"
#include "game/screens/tournament/stage_progress_window.h"

namespace Game::Content {

namespace {

using Engine::SceneObject;

// The most stars a stage row shows: one per opponent but the last.
constexpr int kStarSlots = 6;

template <typename Window>
void OnClick(const UiButton& button, Window& window, void (Window::*action)()) {
  Engine::Ref<Window> ref(&window);
  button.button->onClick += [ref, action] {
    if (auto* alive = ref.Get()) (alive->*action)();
  };
}

// The boss tag: a crown in a warning-red pill over the car's picture.
SceneObject& AddBossTag(const UiKit& kit, SceneObject& parent) {
  auto& tag = UiKit::Node(parent, "BossTag", UiBox::At({1.0f, 1.0f}, {20.0f, 30.0f}, {260.0f, 96.0f}));
  kit.Inset(tag, "Pill", UiBox::Fill(), Palette::kWarning);
  kit.Icon(tag, "Crown", UiSprite::kCrown, UiBox::At({0.0f, 0.5f}, {56.0f, 4.0f}, {72.0f, 72.0f}, {0.5f, 0.5f}),
           Palette::kCoinGold);
  LabelStyle style;
  style.size = 44.0f;
  style.bold = true;
  style.wrap = false;
  kit.Label(tag, "Text", UiBox{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {44.0f, 0.0f}, {-110.0f, -16.0f}}, "boss", style);
  tag.SetActive(false);
  return tag;
}

void AddStageCompletedWindow(const UiKit& kit, SceneObject& root) {
  auto& object = kit.WindowRoot(root, "StageCompletedWindow");
  auto& window = object.AddComponent<Game::Screens::StageCompletedWindow>();
  auto& panel = kit.Panel(object, "Panel", UiBox::Centered({0.0f, 0.0f}, {900.0f, 1320.0f}));
  kit.Title(panel, "stage_completed");

  // The picture: the next map, or the won car.
  auto& frame = kit.Inset(panel, "PictureFrame", UiBox::At({0.5f, 1.0f}, {0.0f, -200.0f}, {660.0f, 440.0f}));
  auto& picture = kit.Icon(frame.GameObject(), "Picture", UiSprite::kCar, UiBox::Fill(30.0f));
  window.mapImage = &picture;
  window.bossTag = &AddBossTag(kit, frame.GameObject());
  auto& effects = UiKit::Node(frame.GameObject(), "Effects", UiBox::Fill());
  window.effects = &effects.AddComponent<Engine::ParticleSystem>();

  LabelStyle description;
  description.size = 60.0f;
  description.bold = true;
  window.descText = &kit.Label(panel, "Description", UiBox::Row(1.0f, -730.0f, 130.0f, 60.0f), window.newMapUnlockedLocaleKey,
                               description);

  // The normal block: one button that goes on (or takes the car).
  auto& normal = UiKit::Node(panel, "NormalUnlock", UiBox::Row(0.0f, 220.0f, 200.0f));
  auto next = kit.Button(normal, "NextButton", UiBox::Centered({0.0f, 0.0f}, {600.0f, 170.0f}), ButtonStyle::Primary,
                         window.goLocaleKey, UiSprite::kArrow);
  window.nextButton = next.button;
  window.buttonText = next.label;
  window.normalUnlockObject = &normal;

  // The video block: the car for a video, or no thanks.
  auto& byAd = UiKit::Node(panel, "UnlockCarByAd", UiBox::Row(0.0f, 230.0f, 300.0f));
  auto video = kit.Button(byAd, "VideoButton", UiBox::Centered({0.0f, 50.0f}, {640.0f, 170.0f}), ButtonStyle::Secondary,
                          "watch_video", UiSprite::kVideo);
  OnClick(video, window, &Game::Screens::StageCompletedWindow::UnlockCarByAd);
  LabelStyle muted;
  muted.size = 44.0f;
  muted.color = Palette::kTextMuted;
  auto noThanks = kit.Button(byAd, "NoThanksButton", UiBox::Centered({0.0f, -110.0f}, {420.0f, 100.0f}),
                             ButtonStyle::Disabled, "no_thanks");
  noThanks.face->color.a = 0.0f;  // a text link rather than a second button
  noThanks.label->color = Palette::kTextMuted;
  OnClick(noThanks, window, &Game::Screens::StageCompletedWindow::NoThansk);
  byAd.SetActive(false);
  window.unlockCarByAdObject = &byAd;

  window.autoInitialize = true;
  object.SetActive(true);
}

// The banner between two fights: "next fight" on a strip across the screen, and from a moment on
// the button that skips the wait.
void AddNextFightBanner(const UiKit& kit, SceneObject& root, Game::Screens::StageProgressWindow& window) {
  auto& banner = kit.Panel(root, "NextFight", UiBox::At({0.5f, 1.0f}, {0.0f, -570.0f}, {820.0f, 320.0f}, {0.5f, 0.5f}));
  kit.Label(banner, "Text", UiBox::Row(1.0f, -78.0f, 100.0f, 40.0f), "next_fight", LabelStyle::Of(68.0f, Palette::kTitle, true));
  auto next = kit.Button(banner, "ContinueButton", UiBox::At({0.5f, 0.0f}, {0.0f, 40.0f}, {460.0f, 130.0f}),
                         ButtonStyle::Primary, "continue", UiSprite::kArrow);
  OnClick(next, window, &Game::Screens::StageProgressWindow::NextFightClicked);
  next.object->SetActive(false);
  window.nextFightButton = next.object;
  // The skip stays away until the next opponent has driven in and the camera is back at the start,
  // which a restore would cut short.
  window.nextFight.activeButtonDuration = Game::Screens::ResultRoute::kNextFightSeconds;
  banner.SetActive(false);
  window.nextFightText = &banner;
  // This banner restores the level after a won fight, so the result route leaves it alone.
  if (auto* route = Engine::FindObjectOfType<Game::Screens::ResultRoute>(true)) route->nextFightShownElsewhere = true;
}

void AddStageProgressWindow(const UiKit& kit, SceneObject& root) {
  auto& object = kit.WindowRoot(root, "StageProgressWindow", false);
  auto& window = object.AddComponent<Game::Screens::StageProgressWindow>();
  // Below the top bar, clear of the cars.
  auto& strip = kit.Panel(object, "Strip", UiBox::At({0.5f, 1.0f}, {0.0f, -330.0f}, {720.0f, 150.0f}, {0.5f, 0.5f}));
  auto& row = UiKit::Node(strip, "Stars", UiBox::Fill(12.0f));
  auto& layout = row.AddComponent<Engine::HorizontalLayoutGroup>();
  layout.spacing = 16.0f;
  layout.childAlignment = Engine::TextAnchor::MiddleCenter;
  layout.childControlWidth = false;
  layout.childControlHeight = false;
  layout.childForceExpandWidth = false;
  layout.childForceExpandHeight = false;
  for (int i = 0; i < kStarSlots; ++i) {
    auto& star = kit.Icon(row, "Star" + std::to_string(i), UiSprite::kStarEmpty, UiBox::Centered({0.0f, 0.0f}, {104.0f, 104.0f}),
                          Palette::kCoinGold);
    star.GameObject().SetActive(false);
    window.starImages.push_back(&star);
  }
  window.completedSprite = kit.Sprite(UiSprite::kStarFull);
  window.emptySprite = kit.Sprite(UiSprite::kStarEmpty);
  window.levelsStarsContent = &strip;
  AddNextFightBanner(kit, object, window);
  window.autoInitialize = true;
  object.SetActive(true);
}

}  // namespace

void AddStageWindows(Engine::SceneObject& canvasRoot) {
  const UiKit kit;
  AddStageProgressWindow(kit, canvasRoot);
  AddStageCompletedWindow(kit, canvasRoot);
}

}  // namespace Game::Content

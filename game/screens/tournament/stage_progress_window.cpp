/*
 * Connects the star row and the next-fight banner to the menu, the result screen and the level,
 * then copies their state onto scene objects. Init sets the callbacks through which the star logic
 * opens the window and the banner, and Start subscribes to outside events and forwards them.
 * Update advances both with the frame time, and Refresh draws what they then hold.
 */
#include "game/screens/tournament/stage_progress_window.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/duel/level/level_config.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/match/reward_info.h"
#include "game/duel/match/versus_manager.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"

namespace Game::Screens {

namespace {

// Reads the level afresh at each call. With no level running it returns a default description, and
// with no config the opponent list stays as the default has it.
LevelStars::Level CurrentLevel() {
  LevelStars::Level shown;
  auto* level = ::Game::Level::IDuelLevel::Instance();
  if (level == nullptr) return shown;
  shown.isChampionship = level->IsSpecialLevelNow();
  if (const auto* config = level->CurrentConfig()) {
    for (const auto& opponent : config->opponents) shown.opponentsCompleted.push_back(opponent.isCompleted);
  }
  return shown;
}

}  // namespace

void StageProgressWindow::Init() {
  ::Engine::Ref<StageProgressWindow> self(this);
  // A source set before Init is kept, so the stars can be fed from something other than the
  // running level.
  if (!levelStars.currentLevel) levelStars.currentLevel = CurrentLevel;
  levelStars.showWindow = [self] {
    if (auto* window = self.Get()) window->Show();
  };
  levelStars.showNextFightText = [self] {
    if (auto* window = self.Get()) window->nextFight.Show();
  };
  // The banner gone, the level is reset and the next fight selected.
  nextFightHidden_ = nextFight.Hidden.Connect([] {
    if (auto* level = ::Game::Level::IDuelLevel::Instance()) level->Restore();
  });
}

void StageProgressWindow::Start() {
  // Each source is joined only if it exists at this moment; nothing here tries again later.
  if (auto* menu = MainWindow::Instance()) {
    menuShown_ = menu->Shown.Connect([this](::Utils::UI::Window&) { Show(); });
    menuHidden_ = menu->Hidden.Connect([this](::Utils::UI::Window&) { Hide(); });
  }
  if (auto* result = CompleteWindow::Instance()) {
    continued_ = result->Continued.Connect([this](const ::Game::Car::RewardInfo& reward) { levelStars.Continued(reward.isWon); });
  }
  auto* level = ::Game::Level::IDuelLevel::Instance();
  // Without a level the match, restore and facade events are not joined and the row is not set up,
  // but the menu and result connections above remain.
  if (level == nullptr) return;
  if (auto* match = level->VersusManager()) {
    completed_ = match->Completed.Connect([this](const ::Game::Car::RewardInfo& reward) {
      // The level is looked up when the match completes, not captured at Start; if it is gone, the
      // fight counts as not the last of the map.
      auto* played = ::Game::Level::IDuelLevel::Instance();
      levelStars.Completed(played != nullptr && played->IsLastOpponentOfMapNow(), reward.isWon);
    });
  }
  restored_ = level->RestoredEvent().Connect([this] { levelStars.Restored(); });
  if (auto* facade = ::Game::Level::LevelFacade::Instance()) {
    // The next opponent driving in is the moment the earned star is celebrated.
    opponentChanged_ = facade->OpponentChanged.Connect([this] { levelStars.OpponentChanged(); });
    levelStarted_ = facade->LevelFacadeStarted.Connect([this] { levelStars.ShowLevelStars(true); });
  }
  levelStars.ShowLevels(false);
}

void StageProgressWindow::Update() {
  const float dt = ::Engine::Time::DeltaTime();
  levelStars.Step(dt);
  nextFight.Step(dt);
}

void StageProgressWindow::Refresh() {
  if (auto* content = levelsStarsContent.Get()) content->SetActive(levelStars.RowShown());
  for (std::size_t i = 0; i < starImages.size(); ++i) {
    auto* image = starImages[i].Get();
    if (image == nullptr) continue;
    // Images and stars may differ in number: with five images and three stars, images 3 and 4 are
    // switched off.
    const bool shown = i < levelStars.stars.size() && levelStars.stars[i].enabled;
    image->GameObject().SetActive(shown);
    if (!shown) continue;
    image->sprite = levelStars.stars[i].showsCompleted ? completedSprite : emptySprite;
  }
  if (auto* banner = nextFightText.Get()) banner->SetActive(nextFight.IsShowing());
  if (auto* button = nextFightButton.Get()) button->SetActive(nextFight.IsButtonShown());
}

}  // namespace Game::Screens

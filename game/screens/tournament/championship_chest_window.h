#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/foundation/windows/window.h"
#include "game/screens/tournament/championship_chest.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

namespace Game::Screens {

class ChampionshipWindow;

// The reward chest's window: the chest to tap open, then one row per reward as each is revealed.
class ChampionshipChestWindow : public ::Utils::UI::Window {
 public:
  ChampionshipChest chest;
  // Reward rows from the first reward on: the row's object and its text.
  struct RewardRow {
    ::Engine::Ref<::Engine::SceneObject> row;
    ::Engine::Ref<::Engine::Text> text;
  };
  std::vector<RewardRow> rewardRows;
  // "Tap to open" until the chest opens, then "tap for your reward" while rewards are left.
  ::Engine::Ref<::Engine::SceneObject> tapHint;
  ::Engine::Ref<::Engine::SceneObject> revealHint;
  ::Engine::Ref<::Engine::SceneObject> collectButton;
  // The bracket the chest opens over: its continue control shows once every reward is out.
  ::Engine::Ref<ChampionshipWindow> bracket;

  // A tap on the opened chest reveals the next reward once the cooldown is over.
  void Tapped();
  void Refresh();

 protected:
  // What the chest reads and grants, on the scene's player, catalogue and championship level;
  // what a test set stays.
  void Init() override;
  void OnShown() override { chest.Shown(); }
  void OnHidden() override { chest.Hidden(); }
  void Update() override;
  void LateUpdate() override { Refresh(); }

 private:
  bool tapped_ = false;
};

}  // namespace Game::Screens

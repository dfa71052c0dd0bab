#include "game/screens/tournament/championship_chest_window.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"

namespace Game::Screens {

void ChampionshipChestWindow::Tapped() {
  if (!chest.IsGettingReward()) {
    chest.Opened();
    return;
  }
  tapped_ = true;
}

void ChampionshipChestWindow::Update() {
  chest.Step(::Engine::Time::DeltaTime(), tapped_);
  tapped_ = false;
}

void ChampionshipChestWindow::Refresh() {
  const auto& rewards = chest.Rewards();
  for (std::size_t i = 0; i < rewardRows.size(); ++i) {
    auto* row = rewardRows[i].row.Get();
    if (row == nullptr) continue;
    const bool revealed = i < chest.RevealedCount() && i < rewards.size();
    row->SetActive(revealed);
    auto* text = rewardRows[i].text.Get();
    if (revealed && text != nullptr) text->SetText(rewards[i].Name + "  x" + std::to_string(rewards[i].Amount));
  }
  if (auto* hint = tapHint.Get()) hint->SetActive(chest.RevealedCount() < chest.Rewards().size() || !chest.IsGettingReward());
  if (auto* collect = collectButton.Get()) {
    collect->SetActive(chest.IsGettingReward() && chest.RevealedCount() >= chest.Rewards().size());
  }
}

}  // namespace Game::Screens

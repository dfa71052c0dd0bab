#include "game/screens/tournament/stage_progress_window.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"

namespace Game::Screens {

void StageProgressWindow::Init() {
  ::Engine::Ref<StageProgressWindow> self(this);
  levelStars.showWindow = [self] {
    if (auto* window = self.Get()) window->Show();
  };
  levelStars.showNextFightText = [self] {
    auto* window = self.Get();
    if (auto* banner = window ? window->nextFightText.Get() : nullptr) banner->SetActive(true);
  };
}

void StageProgressWindow::Update() { levelStars.Step(::Engine::Time::DeltaTime()); }

void StageProgressWindow::Refresh() {
  for (std::size_t i = 0; i < starImages.size(); ++i) {
    auto* image = starImages[i].Get();
    if (image == nullptr) continue;
    const bool shown = i < levelStars.stars.size() && levelStars.stars[i].enabled;
    image->GameObject().SetActive(shown);
    if (!shown) continue;
    image->sprite = levelStars.stars[i].showsCompleted ? completedSprite : emptySprite;
  }
}

}  // namespace Game::Screens

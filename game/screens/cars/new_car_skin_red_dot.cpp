/*
 * Each showing asks the player about new cars and skins, switches the dot on or off to match and,
 * when it is on, starts an endless pulse that runs until the next showing or the end of the object
 * kills it.
 */
#include "game/screens/cars/new_car_skin_red_dot.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"

namespace Game::Screens {

void NewCarSkinRedDot::OnShow() {
  // Stopped where it is: the pulse of the last showing does not snap back.
  redDotTween_.Kill();
  auto* dot = RedDot.Get();
  if (!dot) return;
  auto* level = ::Game::Level::IDuelLevel::Instance();
  const auto* player = level ? level->Player() : nullptr;
  const bool shown = player && (player->HaveNewCar() || player->HaveNewSkin());
  dot->GameObject().SetActive(shown);
  if (!shown) return;
  auto& transform = dot->Transform();
  // The killed pulse may have stopped at a scale between 1 and 0.5, so the new one is started from
  // full size.
  transform.SetLocalScale(glm::vec3(1.0f));
  // One second down to 0.5, one second back to 1, repeated without end.
  redDotTween_ = ::Engine::Tween::Scale(transform, kPulseScale, kPulseDuration)
                     .SetEase(::Engine::Ease::InSine)
                     .SetLoops(-1, ::Engine::LoopType::Yoyo)
                     .SetTarget(transform);
}

void NewCarSkinRedDot::OnDestroy() { redDotTween_.Kill(); }

}  // namespace Game::Screens

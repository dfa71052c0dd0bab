/*
 * Mirrors the player's boost tank on the bar. While the window is visible, Update looks up the
 * car, closes the bar for a winner who has run dry, and otherwise sets the fill, its colour and
 * the quake before passing the car on to the header and camera. PlayQuake keeps its own on/off
 * state, so Update can call it on every pass, and hiding the window ends the shake.
 */
#include "game/duel/hud/booster_window.h"

#include <algorithm>

#include "engine/particles/particle_system.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/duel/camera/gameplay_camera.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"

namespace Game::UI {

namespace {

// The bar always shows the player's car.
Car::CarFacade* PlayerCar() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  auto* player = level != nullptr ? level->Player() : nullptr;
  return player != nullptr ? player->carFacade.Get() : nullptr;
}

}  // namespace

BoosterWindow* BoosterWindow::Instance() { return instance_.Get(); }

float BoosterWindow::Fill() const {
  auto* bar = slider.Get();
  return bar != nullptr ? bar->Value() : 0.0f;
}

void BoosterWindow::OnCreated() {
  Window::OnCreated();
  instance_.Set(this);
}

void BoosterWindow::Update() {
  if (IsHidden()) return;
  auto* car = PlayerCar();
  if (car == nullptr) return;
  // Only a winner's bar closes itself, and this comes before any drawing. With the limit at 1, a
  // tank of 1.0 closes the bar and one of 1.1 keeps it open.
  if (car->isWon && car->boost <= kWinnerEmptyBoost) {
    Hide();
    return;
  }
  const float capacity = car->BoostCapacity();
  const float fill = car->boost / capacity;
  if (auto* bar = slider.Get()) bar->SetValue(fill);
  // The comparison is strict: with a capacity of 100, a tank of 120 gives a fill of 1.2, the
  // warning colour and the quake, while exactly 100 gives 1.0 and the plain full colour.
  if (car->boost > capacity) {
    if (auto* image = fillImage.Get()) image->color = aboveLimit;
    PlayQuake(true);
  } else {
    PlayQuake(false);
    if (auto* image = fillImage.Get()) image->color = ::Engine::Color::Lerp(boosterEmptyColor, boosterFullColor, fill);
  }
  UpdateHeader(*car);
}

void BoosterWindow::UpdateHeader(const Car::CarFacade& car) {
  const float delta = ::Engine::Time::DeltaTime();
  // A timer that runs up while boosting and down otherwise, so a boost cut short fades back from
  // where it got to instead of jumping.
  boosterOnTime_ += car.isBoost ? delta : -delta;
  TellCamera(car.isBoost);
  boosterOnTime_ = std::clamp(boosterOnTime_, 0.0f, onOffColorDuration);
  // With a duration of 0.25, 0.1 seconds of boost give t = 0.4, and the default scales give 0.98.
  // A duration of zero switches at once and avoids dividing by zero.
  const float t = onOffColorDuration > 0.0f ? boosterOnTime_ / onOffColorDuration : (car.isBoost ? 1.0f : 0.0f);
  if (auto* header = headerImg.Get()) {
    header->color = ::Engine::Color::Lerp(offColor, onColor, t);
    header->Transform().SetLocalScale(offScale + (onScale - offScale) * t);
  }
}

void BoosterWindow::TellCamera(bool boostOn) {
  boostWasOn_ = boostOn;
  auto* camera = ::Game::GameCore::Utils::GameplayCamera::Instance();
  if (camera == nullptr) return;
  if (boostOn) {
    camera->OnBoostOn();
  } else {
    camera->OnBoostOff();
  }
}

void BoosterWindow::PlayQuake(bool on) {
  auto* content = boosterContent.Get();
  // The rest position is taken once, before the early return and before the first shake can move
  // the content; taken later, it could record a shaken position as the place to return to.
  if (content != nullptr && !contentRestPosition_) contentRestPosition_ = content->LocalPosition();
  // Repeated calls with the same state stop here, or the shake and particles would restart on each
  // update.
  if (isPlayingQuake_ == on) return;
  isPlayingQuake_ = on;
  quake_.Kill();
  if (on) {
    if (auto* particles = aboveLimitParticles.Get()) particles->Play();
    if (content != nullptr) {
      quake_ = ::Engine::Tween::ShakePosition(*content, kQuakeCycleSeconds, quakeStrength, quakeVibrato,
                                              quakeRandomness, false)
                   .SetLoops(-1)
                   .SetTarget(*content);
    }
    return;
  }
  if (auto* particles = aboveLimitParticles.Get()) particles->Stop();
  // Killing the tween leaves the content wherever the shake had moved it, so it is put back by
  // hand.
  if (content != nullptr && contentRestPosition_) content->SetLocalPosition(*contentRestPosition_);
}

void BoosterWindow::OnHidden() { PlayQuake(false); }

}  // namespace Game::UI

/*
 * Answers yes-or-no questions about the current frame from the mouse, the touches and the space
 * key, keeping no state between calls. PlayerFacade::Update asks about the interface first, then
 * about a release if one is awaited, then about holding.
 */
#include "game/duel/player/pointer_input.h"

#include "engine/input/input.h"
#include "engine/scene/event_system.h"

namespace Game::Player {

namespace {

constexpr int kPrimaryButton = 0;

// A lifted touch is still listed in the frame it ends, so presence in the list does not mean the
// finger is down.
bool IsDown(const Engine::Touch& touch) {
  return touch.phase != Engine::TouchPhase::Ended && touch.phase != Engine::TouchPhase::Canceled;
}

}  // namespace

bool PointerInput::PressStarted() {
  if (Engine::Input::GetMouseButtonDown(kPrimaryButton)) return true;
  for (const auto& touch : Engine::Input::Touches()) {
    if (touch.phase == Engine::TouchPhase::Began) return true;
  }
  return false;
}

bool PointerInput::BoostHeld() {
  if (Engine::Input::GetMouseButton(kPrimaryButton) || Engine::Input::GetKey(Engine::KeyCode::Space)) return true;
  for (const auto& touch : Engine::Input::Touches()) {
    if (IsDown(touch)) return true;
  }
  return false;
}

bool PointerInput::BoostReleased() {
  if (Engine::Input::GetMouseButtonUp(kPrimaryButton) || Engine::Input::GetKeyUp(Engine::KeyCode::Space)) return true;
  for (const auto& touch : Engine::Input::Touches()) {
    // One lifted finger is enough. With a second finger still down, BoostHeld is true in the same
    // frame.
    if (touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Canceled) return true;
  }
  return false;
}

bool PointerInput::IsOverInterface() {
  const auto* events = Engine::EventSystem::Current();
  if (events == nullptr) return false;
  if (events->IsPointerOverGameObject()) return true;
  for (const auto& touch : Engine::Input::Touches()) {
    // Each finger is looked up by its own id, and lifted ones are skipped so they no longer block
    // input.
    if (IsDown(touch) && events->IsPointerOverGameObject(touch.fingerId)) return true;
  }
  return false;
}

}  // namespace Game::Player

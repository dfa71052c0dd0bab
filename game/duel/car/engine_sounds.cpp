/*
 * Sets the pitch of a car's voice each frame and reacts to gear changes, the end of the match and
 * the choice of the next map and opponent. Awake finds the voice and the car and starts the voice;
 * Start subscribes to the level and the match. Update handles the boost sound first, then the
 * pitch. The end of the match fades both sounds out and disables the behaviour until the next
 * choice enables it again.
 */
#include "game/duel/car/engine_sounds.h"

#include "engine/math/mathf.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_config.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/match_view.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/reward_info.h"
#include "game/foundation/sounds/sound_source.h"
#include "game/foundation/sounds/sound_source_item.h"
#include "game/foundation/sounds/sounds_controller.h"

namespace Game::Car {

EngineSounds::EngineSounds(const EngineSounds& other)
    : Behaviour(other),
      minPitch(other.minPitch),
      maxPitch(other.maxPitch),
      BoostSound(other.BoostSound),
      GearChangedSound(other.GearChangedSound) {}

void EngineSounds::Awake() {
  audioSource_ = GetComponent<SoundSourceItem>();
  car_ = GameObject().GetComponentInParent<CarFacade>(true);
  if (auto* voice = audioSource_.Get()) {
    // Outside a pool: a voice that stops comes back under the car it belongs to.
    voice->Init([](::Utils::NodePoolItem&) {});
    voice->Play();
  }
  SetEnabled(true);
  if (auto* car = car_.Get()) gearChanged_ = car->GearChanged.Connect(::Engine::Bind(this, &EngineSounds::OnGearChanged));
}

void EngineSounds::Start() {
  // Second try for a car that Awake did not find. The check also keeps the gear event from being
  // connected twice.
  if (!car_) {
    car_ = GameObject().GetComponentInParent<CarFacade>(true);
    if (auto* car = car_.Get()) gearChanged_ = car->GearChanged.Connect(::Engine::Bind(this, &EngineSounds::OnGearChanged));
  }
  if (auto* level = Level::IDuelLevel::Instance()) {
    mapAndOpponentSelected_ =
        level->MapAndOpponentSelectedEvent().Connect(::Engine::Bind(this, &EngineSounds::OnMapAndOpponentSelected));
  }
  if (auto* match = Match()) {
    completed_ = match->CompletedEvent().Connect(::Engine::Bind(this, &EngineSounds::OnMatchCompleted));
  }
}

void EngineSounds::OnDestroy() {
  mapAndOpponentSelected_.Disconnect();
  completed_.Disconnect();
  gearChanged_.Disconnect();
}

IMatchView* EngineSounds::Match() const {
  // The search result is cached, hence the mutable field; while no match is found, each call
  // searches again.
  if (!match_) match_ = GameObject().GetComponentInParent<IMatchView>(true);
  return match_.Get();
}

void EngineSounds::OnMapAndOpponentSelected() {
  if (auto* voice = audioSource_.Get()) voice->Play(1.0f, kVoiceFadeDuration);
  SetEnabled(true);
}

void EngineSounds::OnMatchCompleted(const RewardInfo&) {
  if (auto* voice = audioSource_.Get()) voice->Stop(kVoiceFadeDuration);
  if (auto* boost = boostSource_.Get()) boost->Stop(kVoiceFadeDuration);
  // Dropping the reference while the sound still fades lets a later boost start a new one.
  boostSource_.Reset();
  SetEnabled(false);
}

void EngineSounds::OnGearChanged(GearChangeInfo) {
  // Disabling does not disconnect this event, so the flag is checked here. The sound is the same
  // for early, correct and late shifts.
  if (!Enabled() || GearChangedSound.empty()) return;
  if (auto* sounds = SoundsController::Instance()) sounds->Play(GearChangedSound);
}

void EngineSounds::Update() {
  const auto* car = car_.Get();
  // A car without a model has no engine to be heard.
  if (!car || !car->car) return;
  UpdateBoostSound(*car);
  if (auto* voice = audioSource_.Get()) voice->SetPitch(ComputePitch(*car));
}

void EngineSounds::UpdateBoostSound(const CarFacade& car) {
  if (car.isBoost) {
    auto* boost = boostSource_.Get();
    // A boost that outlasts its sound gets here with nothing playing and starts the sound again.
    if (boost && boost->IsPlayingAny()) return;
    auto* sounds = SoundsController::Instance();
    boostSource_ = sounds && !BoostSound.empty() ? sounds->Play(BoostSound) : nullptr;
    return;
  }
  if (auto* boost = boostSource_.Get(); boost && boost->IsPlayingAny()) boost->Stop(kBoostFadeOutDuration);
  boostSource_.Reset();
}

float EngineSounds::Pitch() const {
  const auto* car = car_.Get();
  return car ? ComputePitch(*car) : static_cast<float>(minPitch);
}

float EngineSounds::ComputePitch(const CarFacade& car) const {
  // Boost comes before the finish line: a car still boosting after it keeps maxPitch.
  if (car.isBoost) return static_cast<float>(maxPitch);
  if (const auto* match = Match(); match && match->IsCarReachedLine()) {
    // With no winner yet, Winner is null and the car gets the loser's pitch.
    return match->Winner() == &car ? kWinnerPitch : kLoserPitch;
  }
  const auto maxRpm = car.Config().maxEngineRPM;
  // With pitches 0 to 3, 4000 of 8000 RPM gives a fraction of 0.5 and a pitch of 1.5. A maximum of
  // zero gives minPitch and avoids the division.
  const float fraction = maxRpm > 0 ? static_cast<float>(car.engineRPM) / static_cast<float>(maxRpm) : 0.0f;
  return ::Engine::Mathf::Lerp(static_cast<float>(minPitch), static_cast<float>(maxPitch), fraction);
}

}  // namespace Game::Car

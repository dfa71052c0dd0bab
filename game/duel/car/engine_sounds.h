#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/duel/car/gear_change_info.h"

class SoundSource;
class SoundSourceItem;

namespace Game::Car {

class CarFacade;
class VersusManager;
struct RewardInfo;

// A car's engine voice: its pitch follows the RPM, a boost sound while boosting, a gear sound on
// every shift; at the finish line the winner's pitch is 1 and the loser's 0.5.
class EngineSounds : public ::Engine::Behaviour {
 public:
  static constexpr float kVoiceFadeDuration = 1.0f;
  static constexpr float kBoostFadeOutDuration = 0.5f;
  static constexpr float kWinnerPitch = 1.0f;
  static constexpr float kLoserPitch = 0.5f;

  int minPitch = 0;
  int maxPitch = 3;
  std::string BoostSound;
  std::string GearChangedSound;

  EngineSounds() = default;
  EngineSounds(const EngineSounds& other);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnMapAndOpponentSelected();
  void OnMatchCompleted(const RewardInfo& reward);
  void OnGearChanged(GearChangeInfo change);
  float ComputePitch() const;

  // The voice on this object; the boost sound while it plays.
  ::Engine::Ref<SoundSourceItem> audioSource_;
  ::Engine::Ref<SoundSource> boostSource_;
  ::Engine::Ref<CarFacade> car_;
  ::Engine::Ref<VersusManager> versus_;
  ::Engine::Connection mapAndOpponentSelected_;
  ::Engine::Connection completed_;
  ::Engine::Connection gearChanged_;
};

}  // namespace Game::Car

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
class IMatchView;
struct RewardInfo;

// A car's engine voice: its pitch follows the RPM, a boost sound while boosting, a gear sound on
// every shift; at the finish line the winner's pitch is 1 and the loser's 0.5. It comes back when
// the level has the next fight ready and falls silent when the match completes.
class EngineSounds : public ::Engine::Behaviour {
 public:
  static constexpr float kVoiceFadeDuration = 1.0f;
  static constexpr float kBoostFadeOutDuration = 0.5f;
  static constexpr float kWinnerPitch = 1.0f;
  static constexpr float kLoserPitch = 0.5f;

  int minPitch = 0;
  int maxPitch = 3;
  // Names of the sounds controller's sounds.
  std::string BoostSound;
  std::string GearChangedSound;

  EngineSounds() = default;
  // A copy takes the scene values; it finds its voice, car and match when it is created.
  EngineSounds(const EngineSounds& other);

  // The pitch the voice is given this frame.
  float Pitch() const;

 protected:
  void Awake() override;
  // The level and the match are subscribed to once every object of the scene exists.
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnMapAndOpponentSelected();
  void OnMatchCompleted(const RewardInfo& reward);
  void OnGearChanged(GearChangeInfo change);
  void UpdateBoostSound(const CarFacade& car);
  float ComputePitch(const CarFacade& car) const;
  IMatchView* Match() const;

  // The voice on this object; the boost sound while it plays.
  ::Engine::Ref<SoundSourceItem> audioSource_;
  ::Engine::Ref<SoundSource> boostSource_;
  ::Engine::Ref<CarFacade> car_;
  mutable ::Engine::Ref<IMatchView> match_;
  ::Engine::Connection mapAndOpponentSelected_;
  ::Engine::Connection completed_;
  ::Engine::Connection gearChanged_;
};

}  // namespace Game::Car

#pragma once

#include <string>

#include "engine/scene/behaviour.h"

// Plays a sound while something stays inside its trigger volume and stops it at once in the first
// physics step with nothing inside. The physics layer reports the volume's contacts through
// OnTriggerStay and OnTriggerExit, after each physics step.
class PhysicSound : public Engine::Behaviour {
 public:
  std::string OnTriggerSound;

  PhysicSound() = default;
  PhysicSound(const PhysicSound& other) : Behaviour(other), OnTriggerSound(other.OnTriggerSound) {}

  void OnTriggerStay();
  void OnTriggerExit();

  bool IsPlayingOnTrigger() const { return isPlayingOnTrigger_; }

 protected:
  void FixedUpdate() override;
  void OnTriggerStay(Engine::Collider&) override { OnTriggerStay(); }
  void OnTriggerExit(Engine::Collider&) override { OnTriggerExit(); }

 private:
  bool isPlayingOnTrigger_ = false;
  bool triggerStay_ = false;
};

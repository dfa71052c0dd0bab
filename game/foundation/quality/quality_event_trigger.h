#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Quality {

// Raises the event configured for the quality level, on its first frame and at every change.
class QualityEventTrigger : public Engine::Behaviour {
 public:
  struct QualityEvent {
    std::string name;
    Engine::Event<> QualitySet;
  };

  std::vector<QualityEvent> qualityEvent{{"LOW"}, {"MEDIUM"}, {"HIGH"}, {"ULTRA"}};
  QualityEvent defaultSettings;

  QualityEventTrigger() = default;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply(int level);

  Engine::Connection levelChanged_;
};

}  // namespace Quality

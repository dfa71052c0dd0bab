#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Quality {

// Switches its own object on or off by quality level. Levels beyond its list use the activity the
// object had on its first frame.
class QualityObjectActivator : public Engine::Behaviour {
 public:
  struct ObjectSettings {
    std::string name;
    bool enableStatus = true;
    bool enableStatusOnAndroid = true;
    bool CanEnable() const { return enableStatusOnAndroid; }
  };

  std::vector<ObjectSettings> objectSettings{{"LOW"}, {"MEDIUM"}, {"HIGH"}, {"ULTRA"}};
  ObjectSettings defaultSettings;

  QualityObjectActivator() = default;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply(int level);

  Engine::Connection levelChanged_;
};

}  // namespace Quality

#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref_remap.h"

namespace Quality {

// Caps the particle systems it governs by quality level: the maximum count and the emission rates.
// Levels beyond its list give each system back what it had when the limiter was created.
class QualityParticlesLimiter : public Engine::Behaviour {
 public:
  struct ParticlesSettings {
    std::string name;
    int maxParticles = 0;
    float rateOverTime = 0.0f;
    float rateOverDistance = 0.0f;
  };

  // True: only the system on this object (or, without one, the listed particles); false: every
  // system on this object and below it, inactive ones too.
  bool dontChangeChilds = false;
  std::vector<ParticlesSettings> particlesSettings{{"LOW"}, {"MEDIUM"}, {"HIGH"}, {"ULTRA"}};
  std::vector<Engine::Ref<Engine::ParticleSystem>> particles;

  QualityParticlesLimiter() = default;
  QualityParticlesLimiter(const QualityParticlesLimiter& other)
      : Behaviour(other),
        dontChangeChilds(other.dontChangeChilds),
        particlesSettings(other.particlesSettings),
        particles(other.particles) {}

  const std::vector<ParticlesSettings>& DefaultSettings() const { return defaultSettings_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const Engine::RefRemap& remap) override { remap(particles); }

 private:
  void ChooseParticles();
  void CaptureDefaults();
  void Apply(int level);

  std::vector<ParticlesSettings> defaultSettings_;
  Engine::Connection levelChanged_;
};

}  // namespace Quality

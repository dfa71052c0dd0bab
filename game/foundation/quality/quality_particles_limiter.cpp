/*
 * Applies per-level particle limits to a set of systems chosen in Awake. The order there matters:
 * the systems are chosen, empty references dropped, their own values captured, and only then is a
 * level applied, since applying overwrites those values. Later levels arrive through the
 * controller's event.
 */
#include "game/foundation/quality/quality_particles_limiter.h"

#include "engine/scene/scene_functions.h"
#include "game/foundation/quality/quality_settings_controller.h"

namespace Quality {

namespace {

void ApplySettings(Engine::ParticleSystem& system, const QualityParticlesLimiter::ParticlesSettings& settings) {
  system.main.maxParticles = settings.maxParticles;
  // A cap of zero also stops emission, and a later level with a positive cap starts it again.
  system.emission.enabled = settings.maxParticles > 0;
  system.emission.rateOverTime = Engine::MinMaxCurve(settings.rateOverTime);
  system.emission.rateOverDistance = Engine::MinMaxCurve(settings.rateOverDistance);
}

}  // namespace

void QualityParticlesLimiter::Awake() {
  ChooseParticles();
  // CaptureDefaults dereferences every entry, so empty references must go first.
  std::erase_if(particles, [](const auto& system) { return !system; });
  if (particles.empty()) {
    Engine::Destroy(*this);
    return;
  }
  CaptureDefaults();
  auto& controller = QualitySettingsController::Instance();
  levelChanged_ =
      QualitySettingsController::OnQualityLevelChanged.Connect(Engine::Bind(this, &QualityParticlesLimiter::Apply));
  Apply(controller.QualityLevel());
}

void QualityParticlesLimiter::OnDestroy() { levelChanged_.Disconnect(); }

void QualityParticlesLimiter::ChooseParticles() {
  if (dontChangeChilds) {
    // Without a system of its own, the object keeps the list already in particles.
    if (auto* own = GameObject().GetComponent<Engine::ParticleSystem>()) particles = {own};
    return;
  }
  particles.clear();
  for (auto* system : GameObject().GetComponentsInChildren<Engine::ParticleSystem>(true)) particles.emplace_back(system);
}

void QualityParticlesLimiter::CaptureDefaults() {
  defaultSettings_.clear();
  for (auto& system : particles) {
    // Kept simulating off screen, so a capped system does not catch up in a burst when seen again.
    system->main.cullingMode = Engine::ParticleSystemCullingMode::AlwaysSimulate;
    defaultSettings_.push_back({{}, system->main.maxParticles, system->emission.rateOverTime.Constant(),
                                system->emission.rateOverDistance.Constant()});
  }
}

void QualityParticlesLimiter::Apply(int level) {
  const bool inList = level >= 0 && level < static_cast<int>(particlesSettings.size());
  for (std::size_t i = 0; i < particles.size(); ++i) {
    auto* system = particles[i].Get();
    // A system destroyed since Awake stays in the list as an empty reference, so index i still
    // pairs each system with its own defaults.
    if (system == nullptr) continue;
    ApplySettings(*system, inList ? particlesSettings[level] : defaultSettings_[i]);
  }
}

}  // namespace Quality

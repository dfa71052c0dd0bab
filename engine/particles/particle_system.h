#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include <memory>

#include "engine/core/random.h"
#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "engine/math/rect.h"
#include "engine/render/bounds.h"
#include "engine/particles/min_max_curve.h"
#include "engine/particles/particle.h"
#include "engine/scene/behaviour.h"

namespace Engine {

class Material;

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSystemCullingMode { Automatic, PauseAndCatchup, Pause, AlwaysSimulate };
enum class ParticleSystemShapeType { Cone, Sphere, Box };
enum class ParticleSystemAnimationType { WholeSheet, SingleRow };

// A logical particle simulation, stepped every frame in scaled time whether or not anything draws
// it, so a particle dies after its lifetime headless as well.
//
// Determinism: each play draws from the system's own generator. With useAutoRandomSeed (the default)
// the seed for a play is taken from the shared Random, so seeding that gives a repeatable run; with
// it off, randomSeed is used and every play repeats the same particles.
class ParticleSystem final : public Behaviour {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    MinMaxCurve startDelay{0.0f};
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{5.0f};
    MinMaxCurve startSize{1.0f};
    MinMaxCurve startRotation{0.0f};
    MinMaxGradient startColor{Color::White()};
    MinMaxCurve gravityModifier{0.0f};
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    int maxParticles = 1000;
    bool playOnAwake = true;
    ParticleSystemCullingMode cullingMode = ParticleSystemCullingMode::Automatic;
  };

  struct Burst {
    float time = 0.0f;
    MinMaxCurve count{30.0f};
    int cycleCount = 1;     // 0 repeats for as long as the system emits
    float repeatInterval = 0.01f;
    float probability = 1.0f;
  };

  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime{10.0f};     // particles per second
    MinMaxCurve rateOverDistance{0.0f};  // particles per world unit the emitter moves
    std::vector<Burst> bursts;
  };

  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;   // cone half angle, degrees
    float radius = 1.0f;   // cone base and sphere
    glm::vec3 scale{1.0f};  // box size
    glm::vec3 position{0.0f};
  };

  struct TextureSheetAnimationModule {
    bool enabled = false;
    int numTilesX = 1;
    int numTilesY = 1;
    ParticleSystemAnimationType animation = ParticleSystemAnimationType::WholeSheet;
    int rowIndex = 0;
    bool useRandomRow = false;
    // Frame over the particle's life, 0..1 of the frames it cycles through.
    AnimationCurve frameOverTime = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    int cycleCount = 1;
  };

  // A particle's colour is its start colour times this gradient at its age.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;
  };

  // A particle's size is its start size times this curve at its age.
  struct SizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
  };

  // How the particles are drawn: camera-facing squares of the material's main texture ("_MainTex",
  // the sheet's frames when the sheet module is on) times its "_TintColor" or "_Color".
  struct RendererModule {
    bool enabled = true;
    std::shared_ptr<Material> material;
  };

  static constexpr float kGravity = -9.81f;

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other) = default;

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  TextureSheetAnimationModule textureSheetAnimation;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  RendererModule renderer;
  bool useAutoRandomSeed = true;
  std::uint32_t randomSeed = 0;

  // Starts, or resumes from a pause; children (systems on descendant objects) too unless told not.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  // Removes every live particle; playing goes on.
  void Clear(bool withChildren = true);
  // Emits now, up to maxParticles, whether or not the system plays.
  void Emit(int count);
  // Advances this system alone by the seconds given, as a frame would.
  void Simulate(float seconds);

  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPaused() const { return state_ == State::Paused; }
  bool IsStopped() const { return state_ == State::Stopped && particles_.empty(); }
  bool IsEmitting() const;
  bool IsAlive() const { return !particles_.empty() || IsEmitting(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle of the duration.
  float SystemTime() const { return time_; }

  // Copies up to out.size() live particles into out; returns how many.
  int GetParticles(std::span<Particle> out) const;
  std::vector<Particle> GetParticles() const { return particles_; }
  // Replaces the live particles with the given ones (at most maxParticles; those with no lifetime
  // left are dropped at the next step).
  void SetParticles(std::span<const Particle> particles);

  // A particle's position in world space, whatever the simulation space.
  glm::vec3 WorldPosition(const Particle& particle) const;
  // The texture-sheet tile a particle shows now (row * numTilesX + column), 0 without the module.
  int SheetTile(const Particle& particle) const;
  // The part of the texture that tile covers (tile 0 is the top-left one); the whole texture
  // without the module.
  Rect SheetUv(const Particle& particle) const;
  // What a particle looks like now, after the lifetime modules.
  Color CurrentColor(const Particle& particle) const;
  float CurrentSize(const Particle& particle) const;
  // World-space box around the live particles at their current sizes; empty at the emitter when
  // there are none.
  Bounds WorldBounds() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class State { Stopped, Playing, Paused };

  std::vector<ParticleSystem*> Family(bool withChildren);
  void Restart();
  void Step(float dt);
  void AgeParticles(float dt);
  void EmitOverTime(float previousTime, float dt);
  void EmitBursts(float from, float to);
  void EmitOne();
  glm::vec3 ShapeDirection(glm::vec3& localPoint);

  std::vector<Particle> particles_;
  Random::Generator random_;
  State state_ = State::Stopped;
  float time_ = 0.0f;          // into the current cycle
  float delayLeft_ = 0.0f;
  double rateAccumulator_ = 0.0;
  double distanceAccumulator_ = 0.0;
  std::optional<glm::vec3> lastEmitterPosition_;
  bool finishedCycles_ = false;  // a one-shot system has run its duration
  int cycle_ = 0;
};

}  // namespace Engine

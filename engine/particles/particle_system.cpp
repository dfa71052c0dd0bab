/*
 * Runs a particle simulation on the CPU and answers what each live particle looks like at its
 * present age. Update and Simulate both lead to Step, which ages the particles, uses up the start
 * delay, then emits by time, bursts and emitter movement. Every emission path ends in EmitOne,
 * which enforces the cap and draws the particle's starting values from random_. That generator is
 * shared by all the draws, so adding or reordering one changes what a fixed seed produces. The
 * query methods work from the stored particles and change nothing.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/render/render_registry.h"
#include "engine/time/time.h"

namespace Engine {

namespace {
// Rate accumulators hold sums of many small float products; a whole particle that is owed must not
// be lost to a last bit of round-off (ten per second over fifty 0.02 s frames is ten, not nine).
constexpr double kWholeParticleTolerance = 1e-6;

// Takes the whole particles out of the accumulator and leaves the fraction for later: 2.7 returns
// 2 and keeps 0.7. A value of 0.9999999 counts as 1, and the clamp then stops the remainder from
// going negative.
int TakeWhole(double& accumulator) {
  const double whole = std::floor(accumulator + kWholeParticleTolerance);
  if (whole < 1.0) return 0;
  accumulator = std::max(0.0, accumulator - whole);
  return static_cast<int>(whole);
}
}  // namespace

void ParticleSystem::Awake() {
  // Seeds the generator even when nothing plays on awake, because Emit can draw from it without a
  // Restart.
  random_.InitState(useAutoRandomSeed ? static_cast<std::int32_t>(Random::Shared().NextUInt())
                                      : static_cast<std::int32_t>(randomSeed));
  // Children are left out; each system follows its own playOnAwake.
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() {
  auto& registry = RenderRegistry::Current();
  registry.Add(registry.particleSystems, this);
}

void ParticleSystem::OnDisable() {
  auto& registry = RenderRegistry::Current();
  registry.Remove(registry.particleSystems, this);
}

void ParticleSystem::Update() {
  if (state_ == State::Paused) return;
  // A stopped system keeps stepping until its last particle has died.
  if (state_ == State::Stopped && particles_.empty()) return;
  Step(Time::DeltaTime() * main.simulationSpeed);
}

void ParticleSystem::Simulate(float seconds) {
  if (state_ == State::Paused) return;
  // The whole span goes through as a single Step, scaled by simulationSpeed like a frame.
  Step(seconds * main.simulationSpeed);
}

// Callers act only on the systems in this list, so with children it has to include this one too.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return GameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (auto* system : Family(withChildren)) {
    // Resuming skips Restart, so the cycle time, remaining delay and owed fractions carry on. A
    // system already playing is left untouched.
    if (system->state_ == State::Paused) {
      system->state_ = State::Playing;
    } else if (system->state_ == State::Stopped) {
      system->Restart();
      system->state_ = State::Playing;
    }
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (auto* system : Family(withChildren)) {
    // This also ends a pause, so particles that were frozen start ageing again unless they are
    // cleared here.
    system->state_ = State::Stopped;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system->particles_.clear();
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (auto* system : Family(withChildren)) {
    // Only a playing system can be paused; one that is stopped lets its remaining particles run
    // out.
    if (system->state_ == State::Playing) system->state_ = State::Paused;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (auto* system : Family(withChildren)) system->particles_.clear();
}

// Resets the clock, the owed fractions and the seed but leaves live particles alone, so those of
// an earlier play remain. Seeding must come before the delay is evaluated, since a random delay is
// drawn from the same sequence.
void ParticleSystem::Restart() {
  random_.InitState(useAutoRandomSeed ? static_cast<std::int32_t>(Random::Shared().NextUInt())
                                      : static_cast<std::int32_t>(randomSeed));
  time_ = 0.0f;
  cycle_ = 0;
  finishedCycles_ = false;
  rateAccumulator_ = 0.0;
  distanceAccumulator_ = 0.0;
  lastEmitterPosition_.reset();
  delayLeft_ = std::max(0.0f, main.startDelay.Evaluate(random_));
}

// This is already true during the start delay, which is not looked at here.
bool ParticleSystem::IsEmitting() const { return state_ == State::Playing && !finishedCycles_; }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Step(float dt) {
  if (dt <= 0.0f) return;
  // Ageing comes before emission, so particles born in this step keep their full lifetime and
  // starting position until the next one.
  AgeParticles(dt);
  if (state_ != State::Playing || finishedCycles_) {
    // A one-shot system stays Playing after its duration until its last particle is gone.
    if (state_ == State::Playing && particles_.empty()) state_ = State::Stopped;
    return;
  }
  if (delayLeft_ > 0.0f) {
    if (dt <= delayLeft_) {
      delayLeft_ -= dt;
      return;
    }
    // Only the time beyond the delay emits: with 0.01 s of delay left, a 0.02 s step emits for
    // 0.01 s.
    dt -= delayLeft_;
    delayLeft_ = 0.0f;
  }

  // The minimum keeps a zero duration from producing pieces of no length, which would never use up
  // the step.
  const float duration = std::max(main.duration, 1e-4f);
  float from = time_;
  float left = dt;
  // A long step may cross the end of the cycle; each piece emits within its own cycle.
  while (left > 0.0f && !finishedCycles_) {
    // With a duration of 5, a time of 4.9 and a step of 0.3, the first piece covers 0.1 and, when
    // looping, the second covers 0.2 of the next cycle.
    const float piece = std::min(left, duration - from);
    EmitOverTime(from, piece);
    EmitBursts(from, from + piece);
    from += piece;
    left -= piece;
    // The small margin accepts an end that float rounding left just short of the duration.
    if (from >= duration - 1e-7f) {
      if (main.loop) {
        from = 0.0f;
        ++cycle_;
      } else {
        finishedCycles_ = true;
        from = duration;
      }
    }
  }
  time_ = from;

  // Rate over distance follows the emitter in world space, whatever the simulation space.
  const glm::vec3 position = Transform().Position();
  // After a Restart there is no last position, so the first emitting step only records one, and
  // movement before it, including during the delay, emits nothing.
  if (lastEmitterPosition_ && emission.enabled) {
    distanceAccumulator_ += static_cast<double>(glm::distance(position, *lastEmitterPosition_)) *
                            emission.rateOverDistance.Evaluate(random_);
    Emit(TakeWhole(distanceAccumulator_));
  }
  lastEmitterPosition_ = position;
}

void ParticleSystem::AgeParticles(float dt) {
  glm::vec3 gravity(0.0f, kGravity, 0.0f);
  // Gravity points down in the world, so local particles need it turned into the emitter's axes.
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local) gravity = Transform().InverseTransformDirection(gravity);
  // The modifier is read each step and not drawn per particle, so changing it also affects live
  // particles; with two constants the second is used.
  const float modifier = main.gravityModifier.Constant();
  for (auto& particle : particles_) {
    particle.remainingLifetime -= dt;
    // Velocity is updated before position, so the move already includes this step's gravity.
    particle.velocity += gravity * modifier * dt;
    particle.position += particle.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

void ParticleSystem::EmitOverTime(float, float dt) {
  if (!emission.enabled || dt <= 0.0f) return;
  // At 10 per second, a 0.02 s step adds 0.2, so a particle is emitted about every fifth step. A
  // two-constant rate is drawn again on each call.
  rateAccumulator_ += static_cast<double>(emission.rateOverTime.Evaluate(random_)) * dt;
  Emit(TakeWhole(rateAccumulator_));
}

void ParticleSystem::EmitBursts(float from, float to) {
  if (!emission.enabled) return;
  for (const auto& burst : emission.bursts) {
    // The minimum interval makes the time advance, so a burst with cycleCount 0 still reaches the
    // break below.
    const float interval = std::max(burst.repeatInterval, 1e-4f);
    for (int k = 0; burst.cycleCount == 0 || k < burst.cycleCount; ++k) {
      const float at = burst.time + interval * static_cast<float>(k);
      // The window includes from and excludes to, so a burst on the border of two steps fires
      // once, in the later one.
      if (at >= to || at >= main.duration) break;
      if (at < from) continue;
      // Each repeat makes its own draw when its time comes, and a probability of 1 or more draws
      // nothing.
      if (burst.probability < 1.0f && random_.Value() > burst.probability) continue;
      Emit(static_cast<int>(std::lround(burst.count.Evaluate(random_))));
    }
  }
}

glm::vec3 ParticleSystem::ShapeDirection(glm::vec3& point) {
  point = glm::vec3(0.0f);
  if (!shape.enabled) return {0.0f, 0.0f, 1.0f};
  glm::vec3 direction(0.0f, 0.0f, 1.0f);
  switch (shape.shapeType) {
    case ParticleSystemShapeType::Cone: {
      // Points on the base disc leave tilted outwards in proportion to their distance from the
      // axis, reaching the cone's angle at the rim.
      const glm::vec2 c = random_.InsideUnitCircle();
      const float angle = shape.angle * Mathf::Deg2Rad;
      point = glm::vec3(c.x, c.y, 0.0f) * shape.radius;
      // The tilt uses the unit-circle point, so radius does not affect it. At 25 degrees a rim
      // point leaves at 25, and one halfway out at about 13.
      direction = glm::normalize(glm::vec3(c.x * std::sin(angle), c.y * std::sin(angle), std::cos(angle)));
      break;
    }
    case ParticleSystemShapeType::Sphere: {
      point = random_.InsideUnitSphere() * shape.radius;
      const float length = glm::length(point);
      // A point at the centre has no outward direction, so a random one is used instead of
      // dividing by zero.
      direction = length > 1e-6f ? point / length : random_.OnUnitSphere();
      break;
    }
    case ParticleSystemShapeType::Box: {
      // The box is centred on the shape's position, and its particles keep the forward direction
      // set above.
      point = glm::vec3(random_.Value() - 0.5f, random_.Value() - 0.5f, random_.Value() - 0.5f) * shape.scale;
      break;
    }
  }
  point += shape.position;
  return direction;
}

void ParticleSystem::EmitOne() {
  // Over the cap the particle is dropped before any draw, so it does not advance the generator.
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  Particle particle;
  glm::vec3 localPoint;
  const glm::vec3 localDirection = ShapeDirection(localPoint);
  const float speed = main.startSpeed.Evaluate(random_);
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    // World particles are placed once and then stay independent of the emitter; local ones follow
    // it, because WorldPosition applies the current Transform.
    particle.position = Transform().TransformPoint(localPoint);
    particle.velocity = Transform().TransformDirection(localDirection) * speed;
  } else {
    particle.position = localPoint;
    particle.velocity = localDirection * speed;
  }
  particle.startLifetime = std::max(0.0f, main.startLifetime.Evaluate(random_));
  particle.remainingLifetime = particle.startLifetime;
  particle.startSize = main.startSize.Evaluate(random_);
  particle.rotation = main.startRotation.Evaluate(random_);
  particle.startColor = main.startColor.Evaluate(random_);
  particle.randomSeed = random_.NextUInt();
  if (textureSheetAnimation.useRandomRow) particle.sheetRow = random_.Range(0, std::max(1, textureSheetAnimation.numTilesY));
  particles_.push_back(particle);
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const std::size_t count = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), count, out.begin());
  return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
  const std::size_t count = std::min(particles.size(), static_cast<std::size_t>(std::max(0, main.maxParticles)));
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(count));
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  return main.simulationSpace == ParticleSystemSimulationSpace::World ? particle.position
                                                                      : Transform().TransformPoint(particle.position);
}

int ParticleSystem::SheetTile(const Particle& particle) const {
  const auto& sheet = textureSheetAnimation;
  if (!sheet.enabled) return 0;
  const int tilesX = std::max(1, sheet.numTilesX);
  const int tilesY = std::max(1, sheet.numTilesY);
  const float cycles = static_cast<float>(std::max(1, sheet.cycleCount));
  const float age = particle.NormalizedAge() * cycles;
  // At death the fraction would wrap to 0 and show the first frame again, so the phase is held at
  // 1. With two cycles, an age of 0.75 gives 1.5 and so phase 0.5.
  const float phase = age >= cycles ? 1.0f : age - std::floor(age);
  const float curve = Mathf::Clamp01(sheet.frameOverTime.Evaluate(phase));
  if (sheet.animation == ParticleSystemAnimationType::WholeSheet) {
    const int frames = tilesX * tilesY;
    // A curve value of 1 would give one frame too many, hence the limit. On a 4 by 2 sheet, 0.5
    // gives frame 4, the first of the second row.
    return std::min(frames - 1, static_cast<int>(curve * static_cast<float>(frames)));
  }
  const int row = std::clamp(sheet.useRandomRow ? particle.sheetRow : sheet.rowIndex, 0, tilesY - 1);
  return row * tilesX + std::min(tilesX - 1, static_cast<int>(curve * static_cast<float>(tilesX)));
}

Rect ParticleSystem::SheetUv(const Particle& particle) const {
  const auto& sheet = textureSheetAnimation;
  if (!sheet.enabled) return {0, 0, 1, 1};
  const int tilesX = std::max(1, sheet.numTilesX);
  const int tilesY = std::max(1, sheet.numTilesY);
  // On a 4 by 2 sheet, tile 5 is column 1 of row 1, giving x 0.25, y 0, width 0.25 and height 0.5.
  const int tile = SheetTile(particle);
  const int column = tile % tilesX;
  const int row = tile / tilesX;
  const float width = 1.0f / static_cast<float>(tilesX);
  const float height = 1.0f / static_cast<float>(tilesY);
  // Rows are counted from the top of the sheet; texture coordinates from its bottom.
  return {static_cast<float>(column) * width, 1.0f - static_cast<float>(row + 1) * height, width, height};
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
  if (!colorOverLifetime.enabled) return particle.startColor;
  return particle.startColor * colorOverLifetime.color.Evaluate(particle.NormalizedAge());
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
  if (!sizeOverLifetime.enabled) return particle.startSize;
  // A curve that dips below zero gives size 0 and not a mirrored particle.
  return particle.startSize * std::max(0.0f, sizeOverLifetime.size.Evaluate(particle.NormalizedAge()));
}

Bounds ParticleSystem::WorldBounds() const {
  if (particles_.empty()) return {Transform().Position(), glm::vec3(0.0f)};
  glm::vec3 low(0.0f), high(0.0f);
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    const glm::vec3 position = WorldPosition(particles_[i]);
    const glm::vec3 half(CurrentSize(particles_[i]) * 0.5f);
    // The first particle sets both corners, so the zero starting values never pull the box towards
    // the origin.
    low = i == 0 ? position - half : glm::min(low, position - half);
    high = i == 0 ? position + half : glm::max(high, position + half);
  }
  return Bounds::FromMinMax(low, high);
}

}  // namespace Engine

/*
 * Flies a burst of particles to a target while a counter runs from an old value to a new one.
 * PlayAnimation stores values and callbacks and emits the burst; each Update pulls the particles
 * along and reports the value matching the share that has arrived. Once none is under way, Finish
 * reports the end value and then calls the completion. A cash signal can move the end value in
 * mid-flight.
 */
#include "game/foundation/widgets/currency_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/console.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/foundation/haptics/vibrations.h"
#include "game/foundation/widgets/level_cash_source.h"
#include "game/foundation/widgets/ui_sounds.h"

namespace UI {
namespace {

constexpr float kVibrationIntensity = 1.0f;
constexpr float kVibrationSharpness = 0.0f;

// Halves go to the even neighbour, as the counters of the original did.
int32_t RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

// Settings are copied, while the signal connection, callbacks and flight state stay with the
// instance they belong to.
CurrencyAnimation::CurrencyAnimation(const CurrencyAnimation& other)
    : SceneSingleton(other),
      ParticlesCountDecreesGap(other.ParticlesCountDecreesGap),
      ParticlesCountMultipler(other.ParticlesCountMultipler),
      particlesPosCurve(other.particlesPosCurve),
      vibrationDelayTime(other.vibrationDelayTime),
      vibrationDuration(other.vibrationDuration),
      spriteKindParams(other.spriteKindParams) {}

void CurrencyAnimation::OnCreated() {
  SceneSingleton::OnCreated();
  // The level's player, when the scene has a level; a menu without one follows nothing.
  if (auto* source = ::Engine::FindObjectOfType<ILevelCashSource>()) {
    if (auto* cashChanged = source->PlayerCashChanged()) {
      cashChanged_ = cashChanged->Connect(::Engine::Bind(this, &CurrencyAnimation::CashChanged));
    }
  }
}

// The handler is bound to this object, so the connection ends with it.
void CurrencyAnimation::OnDestroy() { cashChanged_.Disconnect(); }

void CurrencyAnimation::CashChanged(int32_t cash) {
  // A gem counter must not end on the cash total.
  if (kind_ == SpriteKind::Gem) return;
  // Update and Finish read toVal_ afresh, so the counter heads for the new total at once; the
  // number of particles was settled at launch.
  toVal_ = cash;
}

::Engine::ParticleSystem* CurrencyAnimation::Particles() {
  if (!ps_) ps_ = GetComponent<::Engine::ParticleSystem>();
  return ps_.Get();
}

// Needs a particle system: the caller must have checked Particles() for null.
void CurrencyAnimation::ChooseSprite(SpriteKind kind) {
  auto* ps = Particles();
  auto& sheet = ps->textureSheetAnimation;
  sheet.animation = ::Engine::ParticleSystemAnimationType::SingleRow;
  sheet.useRandomRow = kind == SpriteKind::CoinsAndGems;
  if (kind == SpriteKind::Coin) sheet.rowIndex = kCoinRow;
  if (kind == SpriteKind::Gem) sheet.rowIndex = kGemRow;
  auto params = std::find_if(spriteKindParams.begin(), spriteKindParams.end(),
                             [kind](const SpriteKindParams& p) { return p.kind == kind; });
  // A kind without an entry keeps the start size the system already has.
  if (params != spriteKindParams.end()) ps->main.startSize = params->startSize;
}

int CurrencyAnimation::ParticleCount() const {
  int count = std::abs(toVal_ - fromVal_);
  // With a gap of 10 and a multiplier of 0.1, a difference of 10 gives 10 particles and one of 57
  // gives 5. Equal values give none.
  if (count > ParticlesCountDecreesGap) count = static_cast<int>(std::floor(ParticlesCountMultipler * count));
  return count;
}

void CurrencyAnimation::PlayAnimation(int32_t fromVal, int32_t toVal, glm::vec3 fromPos, glm::vec3 toPos,
                                      std::function<void(int32_t)> action, std::function<void()> completed,
                                      SpriteKind spriteKind) {
  auto* ps = Particles();
  if (ps == nullptr) {
    ::Engine::Console::Error("CurrencyAnimation on " + GameObject().Name() + " has no particle system", this);
    return;
  }
  kind_ = spriteKind;
  ChooseSprite(spriteKind);

  toPos_ = toPos;
  fromVal_ = fromVal;
  toVal_ = toVal;
  action_ = std::move(action);
  onCompleted_ = std::move(completed);
  isVibrating_ = false;
  vibrationCounter_ = 0.0f;
  // The emitter has to be in place before Emit so that the burst starts from fromPos.
  Transform().SetPosition(fromPos);
  isPlaying_ = true;

  if (auto* sounds = Game::Level::UiSounds::Instance()) sounds->PlayCoins();
  ps->Emit(ParticleCount());
  // The system's own count is kept, not the number asked for, because Update compares it with
  // particles read from that same system.
  amount_ = ps->ParticleCount();
}

void CurrencyAnimation::StepVibration() {
  // The flag stays set until the next PlayAnimation, which gives one vibration per flight.
  if (isVibrating_) return;
  vibrationCounter_ += ::Engine::Time::DeltaTime();
  if (vibrationCounter_ < vibrationDelayTime) return;
  isVibrating_ = true;
  Game::Level::Vibrations::Continuous(kVibrationIntensity, kVibrationSharpness, vibrationDuration);
}

int CurrencyAnimation::MoveParticles() {
  auto* ps = Particles();
  std::vector<::Engine::Particle> particles = ps->GetParticles();
  // Particles of a local system live in the emitter's space; the target is in the world's.
  const bool local = ps->main.simulationSpace == ::Engine::ParticleSystemSimulationSpace::Local;
  const glm::vec3 target = local ? Transform().InverseTransformPoint(toPos_) : toPos_;
  int onTheWay = 0;
  for (auto& particle : particles) {
    const float t = particle.NormalizedAge();
    const float share = std::clamp(particlesPosCurve.Evaluate(t), 0.0f, 1.0f);
    // The share is taken from the gap still left, so it compounds over frames: 0.5 twice covers
    // three quarters. The clamp keeps a curve above 1 from overshooting.
    particle.position += (target - particle.position) * share;
    // Arrival goes by age, not by distance.
    if (t < 1.0f) ++onTheWay;
  }
  ps->SetParticles(particles);
  return onTheWay;
}

void CurrencyAnimation::Update() {
  if (!isPlaying_ || Particles() == nullptr) return;
  StepVibration();
  const int onTheWay = MoveParticles();
  // An empty burst ends here too, on the first Update, so its callbacks still run.
  if (onTheWay == 0) {
    Finish();
    return;
  }
  // Particles gone from the system count as arrived. The floor of 0 covers more being under way
  // than at launch.
  const int arrived = std::max(amount_ - onTheWay, 0);
  const double share = amount_ > 0 ? static_cast<double>(arrived) / amount_ : 0.0;
  // With 5 of 20 arrived, 100 to 200 shows 125. Widening toVal_ to double first keeps the
  // difference from overflowing.
  if (action_) action_(RoundHalfEven(share * (static_cast<double>(toVal_) - fromVal_) + fromVal_));
}

void CurrencyAnimation::Finish() {
  // Cleared first: a completion that starts the next flight must not be undone by this one.
  isPlaying_ = false;
  // Both callbacks are held in locals, since either may call PlayAnimation and overwrite the
  // members.
  auto action = action_;
  auto completed = std::move(onCompleted_);
  // A moved-from std::function has unspecified content, so it is emptied explicitly.
  onCompleted_ = nullptr;
  if (action) action(toVal_);
  if (completed) completed();
}

}  // namespace UI

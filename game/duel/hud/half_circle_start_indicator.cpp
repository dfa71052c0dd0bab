/*
 * Drives a timing needle: Awake builds a paused looping swing, Show resets the needle and scales
 * the dial in, Play starts the swing, and Stop turns the needle's angle into a score before
 * hiding. The score is kept in the current world, not in the indicator, so it outlives the
 * instance that took it. The swing and the scale are separate tweens, so the dial can shrink while
 * the needle stays where it stopped.
 */
#include "game/duel/hud/half_circle_start_indicator.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/pointer_input.h"

namespace Game::Gameplay {

namespace {

// The score taken last in this run of the game (one world), kept between fights.
struct LastScoreSlot {
  // Starts at 0, the same value as a stop in the exact centre.
  float score = 0.0f;
};

// The swing's edges, degrees either side of the centre.
constexpr float kSwingAngle = 50.0f;

// How far a rotation is turned from no rotation, in degrees (0 to 180).
float DegreesFromRest(glm::quat rotation) {
  // A quaternion and its negative are the same rotation, so the absolute value picks the shorter
  // turn. The cap at 1 keeps a rounding error from making acos return NaN.
  const float w = std::min(1.0f, std::abs(rotation.w));
  return glm::degrees(2.0f * std::acos(w));
}

}  // namespace

// The tweens and Stopped start empty, so a copy takes over neither the source's swing nor its
// listeners.
HalfCircleStartIndicator::HalfCircleStartIndicator(const HalfCircleStartIndicator& other)
    : DynamicUiElement(other), maxAngle(other.maxAngle), rotator(other.rotator), ListenInput(other.ListenInput) {}

float HalfCircleStartIndicator::LastScore() {
  auto* world = ::Engine::World::TryCurrent();
  return world != nullptr ? world->Extension<LastScoreSlot>().score : 0.0f;
}

void HalfCircleStartIndicator::SetLastScore(float score) {
  if (auto* world = ::Engine::World::TryCurrent()) world->Extension<LastScoreSlot>().score = score;
}

void HalfCircleStartIndicator::Awake() {
  DynamicUiElement::Awake();
  if (auto* root = VisualRoot()) root->SetLocalScale(glm::vec3(0.0f));
  if (auto* needle = rotator.Get()) {
    currentSequence_ = ::Engine::Sequence::Create()
                           .Append(::Engine::Tween::RotateLocal(*needle, {0.0f, 0.0f, kSwingAngle}, kSwingSideSeconds))
                           .Append(::Engine::Tween::RotateLocal(*needle, {0.0f, 0.0f, -kSwingAngle}, kSwingSideSeconds));
    // Each loop ends at -50 degrees, the pose Show sets.
    currentSequence_.SetLoops(-1);
    currentSequence_.Pause();
  }
  GameObject().SetActive(false);
}

void HalfCircleStartIndicator::Show() {
  GameObject().SetActive(true);
  if (auto* needle = rotator.Get()) needle->SetLocalEulerAngles({0.0f, 0.0f, -kSwingAngle});
  // Ends a hide still under way, whose completion would deactivate the object just shown.
  scaleTween_.Kill();
  if (auto* root = VisualRoot()) {
    root->SetLocalScale(glm::vec3(0.0f));
    scaleTween_ = ::Engine::Tween::Scale(*root, 1.0f, kScaleSeconds);
  }
}

void HalfCircleStartIndicator::Play() { currentSequence_.Restart(); }

void HalfCircleStartIndicator::Stop() {
  currentSequence_.Pause();
  const auto* needle = rotator.Get();
  const float angle = needle != nullptr ? DegreesFromRest(needle->LocalRotation()) : 0.0f;
  // With maxAngle at 50, a stop 25 degrees to either side scores 0.5. Nothing clamps the result,
  // so maxAngle must not be 0 and has to equal kSwingAngle for an edge to score 1.
  const float score = angle / maxAngle;
  // Stored before the event, so a listener that calls LastScore gets this score.
  SetLastScore(score);
  Stopped.Raise(score);
  Hide();
}

void HalfCircleStartIndicator::Hide() {
  scaleTween_.Kill();
  auto* root = VisualRoot();
  if (root == nullptr) {
    GameObject().SetActive(false);
    return;
  }
  ::Engine::Ref<HalfCircleStartIndicator> self(this);
  scaleTween_ = ::Engine::Tween::Scale(*root, 0.0f, kScaleSeconds).OnComplete([self] {
    if (auto* indicator = self.Get()) indicator->GameObject().SetActive(false);
  });
}

void HalfCircleStartIndicator::Update() {
  if (auto* level = ::Game::Level::IDuelLevel::Instance()) UpdatePosition(level->CurrentFinishPosition());
  if (ListenInput && ::Game::Player::PointerInput::PressStarted() && !::Game::Player::PointerInput::IsOverInterface()) {
    Stop();
  }
}

void HalfCircleStartIndicator::RemapReferences(const ::Engine::RefRemap& remap) {
  DynamicUiElement::RemapReferences(remap);
  remap(rotator);
}

::Engine::Transform* HalfCircleStartIndicator::VisualRoot() const {
  auto* needle = rotator.Get();
  return needle != nullptr ? needle->Parent() : nullptr;
}

}  // namespace Game::Gameplay

/*
 * Moves a label along with its target and shows the greatest distance reached since StartCounting.
 * Awake leaves the object inactive, so StartCounting has to activate it before anything is shown.
 */
#include "game/duel/car/distance_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

namespace Game::Car {

namespace {

std::string DistanceText(float metres) {
  std::string text(DistanceCounter::kDistanceFormat);
  // The cast drops the fraction, so 12.9 reads "12m". The format must contain "{0}", or replace
  // throws out_of_range.
  text.replace(text.find("{0}"), 3, std::to_string(static_cast<int>(metres)));
  return text;
}

}  // namespace

void DistanceCounter::Awake() { StopCounting(); }

void DistanceCounter::StartCounting() {
  GameObject().SetActive(true);
  // Moves to the target first, so that startPos is the target's place on the road and not where
  // the label was left.
  FollowTarget();
  startPos = Transform().Position();
  bestDistance = 0.0f;
  if (auto* text = distanceText.Get()) text->SetText(DistanceText(0.0f));
}

void DistanceCounter::StopCounting() {
  GameObject().SetActive(false);
  bestDistance = 0.0f;
}

// Only along the road and up: the label keeps its own side of the road.
void DistanceCounter::FollowTarget() {
  auto* followed = target.Get();
  if (!followed) return;
  glm::vec3 position = Transform().Position();
  position.y = followed->Position().y;
  position.z = followed->Position().z;
  Transform().SetPosition(position);
}

void DistanceCounter::Update() {
  FollowTarget();
  const float travelled = std::abs(std::abs(startPos.z) - std::abs(Transform().Position().z));
  // Rolling back from 40 to 35 keeps 40.
  bestDistance = std::max(bestDistance, travelled);
  if (auto* text = distanceText.Get()) text->SetText(DistanceText(bestDistance));
}

}  // namespace Game::Car

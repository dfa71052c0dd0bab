#include "game/foundation/transitions/transitions_manager.h"

#include <algorithm>

#include "engine/time/time.h"

namespace Utils {

namespace {

float ProgressOf(const Transition& transition) {
  // A zero-length timer is done as soon as any time has passed, without dividing by zero.
  if (transition.duration <= 0.0f) return transition.elapsedTime > 0.0f ? 1.0f : 0.0f;
  return transition.elapsedTime / transition.duration;
}

}  // namespace

TransitionsManager::TransitionsManager() { transitions_.reserve(kInitialCapacity); }

// Timers belong to their manager: a copy starts with none of them.
TransitionsManager::TransitionsManager(const TransitionsManager& other) : SceneSingleton(other) {
  transitions_.reserve(kInitialCapacity);
}

std::shared_ptr<Transition> TransitionsManager::StartTransition(float duration, Transition::OnUpdate onUpdate,
                                                                std::function<void()> onComplete) {
  auto transition = std::make_shared<Transition>();
  transition->duration = duration;
  transition->Updated = std::move(onUpdate);
  transition->Completed = std::move(onComplete);
  transitions_.push_back(transition);
  return transition;
}

void TransitionsManager::StopTransition(const std::shared_ptr<Transition>& transition) {
  if (transition) Remove(*transition);
}

std::vector<std::shared_ptr<Transition>> TransitionsManager::Transitions() const {
  std::vector<std::shared_ptr<Transition>> running;
  for (const auto& entry : transitions_) {
    if (entry) running.push_back(entry);
  }
  return running;
}

void TransitionsManager::Update() { Advance(::Engine::Time::DeltaTime()); }

void TransitionsManager::Advance(float deltaTime) {
  // A callback that throws ends the frame's walk; the guard still closes the holes it left.
  struct WalkGuard {
    TransitionsManager& manager;
    explicit WalkGuard(TransitionsManager& m) : manager(m) { manager.walking_ = true; }
    ~WalkGuard() {
      manager.walking_ = false;
      manager.CloseHoles();
    }
  } guard(*this);

  std::vector<std::shared_ptr<Transition>> noted;
  // The length is read at every step: a transition started by a callback moves in this frame too.
  for (std::size_t i = 0; i < transitions_.size(); ++i) {
    // Held by value: the callback may stop this very entry.
    std::shared_ptr<Transition> transition = transitions_[i];
    if (!transition) continue;
    transition->elapsedTime += deltaTime;
    transition->Progress = ProgressOf(*transition);
    if (transition->Updated) transition->Updated(transition->Progress);
    if (transition->Progress >= 1.0f) noted.push_back(std::move(transition));
  }
  CompleteNoted(noted);
}

void TransitionsManager::CompleteNoted(const std::vector<std::shared_ptr<Transition>>& noted) {
  for (const auto& transition : noted) {
    // Stopped by an earlier callback of this frame (its own progress call included): it never
    // completes.
    if (!IsRunning(*transition)) continue;
    // A copy: the completion may stop its own transition, which lets go of the record's callback.
    auto completed = transition->Completed;
    if (completed) completed();
    Remove(*transition);
  }
}

bool TransitionsManager::IsRunning(const Transition& transition) const {
  return std::any_of(transitions_.begin(), transitions_.end(),
                     [&](const auto& entry) { return entry.get() == &transition; });
}

void TransitionsManager::Remove(const Transition& transition) {
  auto it = std::find_if(transitions_.begin(), transitions_.end(),
                         [&](const auto& entry) { return entry.get() == &transition; });
  if (it == transitions_.end()) return;
  if (walking_) {
    it->reset();
  } else {
    transitions_.erase(it);
  }
}

void TransitionsManager::CloseHoles() {
  std::erase_if(transitions_, [](const auto& entry) { return !entry; });
}

}  // namespace Utils

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "game/foundation/singletons/scene_singleton.h"
#include "game/foundation/transitions/transition.h"

namespace Utils {

// Advances every running Transition once per frame by the scaled frame time. Progress calls of a
// frame all come before its completions, so a completion sees every timer already moved.
class TransitionsManager : public SceneSingleton<TransitionsManager> {
 public:
  static constexpr std::size_t kInitialCapacity = 25;

  TransitionsManager();
  TransitionsManager(const TransitionsManager& other);

  std::shared_ptr<Transition> StartTransition(float duration, Transition::OnUpdate onUpdate,
                                              std::function<void()> onComplete);
  // Removes the transition without calling anything; an absent or null one is ignored. Safe from
  // inside any transition callback: a transition stopped before its completion ran never completes.
  void StopTransition(const std::shared_ptr<Transition>& transition);

  // The running transitions in start order.
  std::vector<std::shared_ptr<Transition>> Transitions() const;

 protected:
  void Update() override;

 private:
  void Advance(float deltaTime);
  void CompleteNoted(const std::vector<std::shared_ptr<Transition>>& noted);
  bool IsRunning(const Transition& transition) const;
  void Remove(const Transition& transition);
  void CloseHoles();

  // Entries stopped while a frame walks the list become null and are closed up after the walk, so
  // indices stay valid under callbacks that stop or start transitions.
  std::vector<std::shared_ptr<Transition>> transitions_;
  bool walking_ = false;
};

}  // namespace Utils

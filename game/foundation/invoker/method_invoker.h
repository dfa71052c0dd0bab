#pragma once

#include <any>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/scene/behaviour.h"

namespace Utils {

// Calls an action after a number of frames, once or every such span. One persistent invoker serves
// the process: the one in the scene, else one made on its own object that survives scene loads.
class MethodInvoker : public ::Engine::Behaviour {
 public:
  static constexpr std::string_view kInstanceObjectName = "MethodInvokerInstanceObject";

  using Arguments = std::vector<std::any>;
  using Action = ::Engine::Delegate<void(const Arguments& args)>;

  MethodInvoker() = default;
  // A copy starts with an empty queue: the calls were queued with the original.
  MethodInvoker(const MethodInvoker& other) : Behaviour(other) {}

  static MethodInvoker& Instance();

  // Runs the action after framesToWait + 1 frames; when loop, again after every such span.
  void CallAfterFrames(Action action, int framesToWait, bool loop, Arguments args = {});
  // Removes the newest queued entry that holds the action.
  void RemoveInvokedMethod(const Action& action);
  std::size_t QueuedCount() const { return queue_.size(); }

 protected:
  void Update() override;
  void OnDestroy() override { queue_.clear(); }

 private:
  struct Entry {
    Action action;
    Arguments args;
    int framesToWait = 0;
    bool loop = false;
    int framesCounted = 0;
    bool removed = false;
  };

  std::vector<std::shared_ptr<Entry>> queue_;
};

}  // namespace Utils

/*
 * Runs queued actions after a number of frames, once or repeatedly. CallAfterFrames adds an entry
 * and enables the component; Update counts the entries, calls those that are due and disables the
 * component once the queue is empty. Entries are shared between the queue and the snapshot Update
 * walks, so their removed flag reaches a walk in progress.
 */
#include "game/foundation/invoker/method_invoker.h"

#include <algorithm>
#include <string>

#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace Utils {

MethodInvoker& MethodInvoker::Instance() {
  if (auto* found = ::Engine::FindObjectOfType<MethodInvoker>()) return *found;
  auto& object = ::Engine::SceneObject::Create(std::string(kInstanceObjectName));
  ::Engine::SceneManager::DontDestroyOnLoad(object);
  return object.AddComponent<MethodInvoker>();
}

void MethodInvoker::CallAfterFrames(Action action, int framesToWait, bool loop, Arguments args) {
  auto entry = std::make_shared<Entry>();
  entry->action = std::move(action);
  entry->args = std::move(args);
  entry->framesToWait = framesToWait;
  entry->loop = loop;
  queue_.push_back(std::move(entry));
  SetEnabled(true);
}

// Only the most recently queued match goes; older entries with an equal action stay.
void MethodInvoker::RemoveInvokedMethod(const Action& action) {
  auto newest = std::find_if(queue_.rbegin(), queue_.rend(),
                             [&](const auto& entry) { return !entry->removed && entry->action == action; });
  if (newest == queue_.rend()) return;
  (*newest)->removed = true;
  // A reverse iterator's base points one element further on, so it is advanced first to erase the
  // entry that was found.
  queue_.erase(std::next(newest).base());
}

void MethodInvoker::Update() {
  // Newest first, over a snapshot: an action may queue or remove calls while the walk runs. A call
  // queued during the walk starts counting on the next frame.
  const auto snapshot = queue_;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    const auto& entry = *it;
    if (entry->removed) continue;
    // A wait of 0 runs on the first Update that counts the entry, and a wait of 2 on the third.
    if (++entry->framesCounted < entry->framesToWait + 1) continue;
    if (entry->loop) {
      entry->framesCounted = 0;
    } else {
      // Taken out before the call, so that an action removing or queuing itself again does not
      // meet its own finished entry. The snapshot keeps the entry alive meanwhile.
      entry->removed = true;
      std::erase(queue_, entry);
    }
    entry->action(entry->args);
  }
  // Checked after the walk, so a call queued by an action keeps the component enabled.
  if (queue_.empty()) SetEnabled(false);
}

}  // namespace Utils

/*
 * Shares a fixed set of child loader slots among the car models that are asked for. Load answers
 * from a slot that already holds the model, then tries an idle slot, and then evicts an entry of
 * loadersQueue_, which is kept in the order the loads started. The callbacks given to the slot
 * later mark that entry as delivered or remove it. Failure callbacks of abandoned loads are
 * collected during the work and called at the end, when the queue is consistent again.
 */
#include "game/duel/car/car_loader.h"

#include <algorithm>
#include <string>

#include "engine/core/console.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/foundation/resources/resource_object_loader.h"

namespace Game::Car {

namespace {

bool IsBusy(const Utils::ResourceObjectLoader& loader) { return loader.IsLoading() || loader.IsLoaded(); }

// Loaded models wait inactive; the one a car drives is active.
bool HoldsSwappedInModel(const Utils::ResourceObjectLoader& loader) {
  const auto* model = loader.LoadedObject();
  return loader.IsLoaded() && model != nullptr && model->ActiveSelf();
}

// A slot in flight holds nothing a car could be driving yet.
bool Holds(const Utils::ResourceObjectLoader& loader, const CarObject* model) {
  // A null model matches no slot, so a car without a model has nothing protected by this test.
  if (model == nullptr || !loader.IsLoaded() || loader.LoadedObject() == nullptr) return false;
  return loader.LoadedObject()->GetComponentInChildren<CarObject>(true) == model;
}

// Call this only once the queue work is done: a callback may start another Load, which changes the
// queue and would invalidate iterators still in use.
void ReportAll(const std::vector<CarLoader::FailedCallback>& callbacks) {
  for (const auto& failed : callbacks) {
    if (failed) failed();
  }
}

}  // namespace

void CarLoader::Awake() { Loaders(); }

// Found once, inactive slots too: a slot stays a slot while its model is switched off.
std::vector<::Engine::Ref<Utils::ResourceObjectLoader>>& CarLoader::Loaders() {
  if (!loadersFound_) {
    // The flag, not an empty list, records that the search was made, so an object without slots is
    // not searched again on every call.
    loadersFound_ = true;
    for (auto* loader : GameObject().GetComponentsInChildren<Utils::ResourceObjectLoader>(true)) {
      loaders_.emplace_back(loader);
    }
  }
  return loaders_;
}

CarLoader::LoadStart CarLoader::Load(const std::shared_ptr<CarLoadSetting>& setting, CompletedCallback completed,
                                     FailedCallback failed) {
  return Load(setting, std::move(completed), std::move(failed), LoadPurpose::Change, nullptr);
}

CarLoader::LoadStart CarLoader::Load(const std::shared_ptr<CarLoadSetting>& setting, CompletedCallback completed,
                                     FailedCallback failed, LoadPurpose purpose, const CarObject* current) {
  if (!setting) {
    if (failed) failed();
    return LoadStart::Refused;
  }
  if (auto* loaded = FindLoaded(setting->path)) {
    // If the loaded object has no CarObject, the request falls through and is loaded like a new
    // one.
    if (auto* car = loaded->LoadedObject()->GetComponentInChildren<CarObject>(true)) {
      if (completed) completed(*car);
      return LoadStart::Loaded;
    }
  }

  std::vector<FailedCallback> abandoned;
  bool tookCurrentSlot = false;
  auto* loader = FreeLoader();
  if (!loader) {
    auto candidate = EvictionCandidate(purpose, current);
    if (candidate == loadersQueue_.end() && purpose == LoadPurpose::Change && current != nullptr) {
      // The last resort: the model being replaced makes room for its successor.
      candidate = std::find_if(loadersQueue_.begin(), loadersQueue_.end(),
                               [current](const Queued& entry) { return entry.loader && Holds(*entry.loader, current); });
      // Kept for the return value: the caller must learn that the model it was driving has been
      // unloaded.
      tookCurrentSlot = candidate != loadersQueue_.end();
    }
    if (candidate != loadersQueue_.end()) {
      // The pointer is read before Evict, which erases the entry and leaves the iterator invalid.
      loader = candidate->loader.Get();
      Evict(candidate, abandoned);
    }
  }
  if (!loader) {
    // Slots that exist but may not be evicted are an ordinary refusal for a preload; only a
    // complete lack of slots is logged.
    if (Loaders().empty()) ::Engine::Console::Error(std::string(kNoLoadersMessage), this);
    ReportAll(abandoned);
    if (failed) failed();
    return LoadStart::Refused;
  }

  ::Engine::Ref<CarLoader> self(this);
  ::Engine::Ref<Utils::ResourceObjectLoader> slot(loader);
  // The callbacks run later, so they hold checked references instead of raw pointers: this loader
  // or the slot may be gone by then. The caller's own callback is still called in that case.
  loader->Load(
      setting->path,
      [self, slot, setting, completed, failed](::Engine::SceneObject& model) {
        // Marked as delivered before the caller is told, so a Load for the same path made inside
        // its callback finds this model instead of taking another slot.
        if (self && slot) self->Delivered(*slot);
        model.Transform().SetLocalPosition(glm::vec3(0.0f));
        model.Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Switched off before the completion, so a callback that activates the model has the last
        // word.
        model.SetActive(false);
        auto* car = model.GetComponentInChildren<CarObject>(true);
        if (!car) {
          ::Engine::Console::Error(std::string(kNoCarObjectMessage) + setting->path);
          if (self && slot) {
            self->Forget(*slot);
            slot->Unload();
          }
          if (failed) failed();
          return;
        }
        car->SetLoadSetting(setting);
        if (completed) completed(*car);
      },
      [self, slot, failed] {
        // The slot has gone back to idle; it no longer holds work that could be evicted.
        if (self && slot) self->Forget(*slot);
        if (failed) failed();
      });
  // An empty path fails inside Load, before any work was queued.
  if (IsBusy(*loader)) loadersQueue_.push_back({slot, true, failed});
  ReportAll(abandoned);
  return tookCurrentSlot ? LoadStart::LoadingInCurrentSlot : LoadStart::Loading;
}

Utils::ResourceObjectLoader* CarLoader::FindLoaded(std::string_view path) {
  for (auto& ref : Loaders()) {
    auto* loader = ref.Get();
    // An instance whose completion is still due is passed over, because its position, rotation and
    // active state have not been set yet.
    if (loader && loader->IsLoaded() && loader->LoadedPath() == path && loader->LoadedObject() && !InFlight(*loader)) {
      return loader;
    }
  }
  return nullptr;
}

Utils::ResourceObjectLoader* CarLoader::FreeLoader() {
  for (auto& ref : Loaders()) {
    auto* loader = ref.Get();
    if (loader && !IsBusy(*loader)) return loader;
  }
  return nullptr;
}

// Takes the first match from the front. With A in flight and B loaded but inactive behind it, a
// change evicts A, while a preload skips A and evicts B. A delivered model that is active is in
// use by a car, so neither purpose takes it here.
std::deque<CarLoader::Queued>::iterator CarLoader::EvictionCandidate(LoadPurpose purpose, const CarObject* current) {
  return std::find_if(loadersQueue_.begin(), loadersQueue_.end(), [&](const Queued& entry) {
    const auto* loader = entry.loader.Get();
    if (!loader || Holds(*loader, current)) return false;
    if (entry.inFlight) return purpose == LoadPurpose::Change;
    return !HoldsSwappedInModel(*loader);
  });
}

std::deque<CarLoader::Queued>::iterator CarLoader::FindQueued(const Utils::ResourceObjectLoader& loader) {
  return std::find_if(loadersQueue_.begin(), loadersQueue_.end(),
                      [&](const Queued& entry) { return entry.loader.Get() == &loader; });
}

void CarLoader::Evict(std::deque<Queued>::iterator entry, std::vector<FailedCallback>& abandoned) {
  auto* loader = entry->loader.Get();
  // The callback is moved out before the entry is erased. A delivered load has nothing to report,
  // since its caller has already had an answer.
  if (entry->inFlight && entry->failed) abandoned.push_back(std::move(entry->failed));
  loadersQueue_.erase(entry);
  if (loader) loader->Unload();
}

void CarLoader::Forget(const Utils::ResourceObjectLoader& loader) {
  std::erase_if(loadersQueue_, [&](const Queued& entry) { return entry.loader.Get() == &loader; });
}

void CarLoader::Delivered(const Utils::ResourceObjectLoader& loader) {
  if (auto entry = FindQueued(loader); entry != loadersQueue_.end()) {
    entry->inFlight = false;
    // Dropping the callback also releases whatever it captured, instead of keeping it for as long
    // as the model stays cached.
    entry->failed = {};
  }
}

bool CarLoader::InFlight(const Utils::ResourceObjectLoader& loader) {
  auto entry = FindQueued(loader);
  // A slot without a queue entry counts as not in flight.
  return entry != loadersQueue_.end() && entry->inFlight;
}

void CarLoader::Unload(const CarLoadSetting& setting) {
  std::vector<FailedCallback> abandoned;
  for (auto& ref : Loaders()) {
    auto* loader = ref.Get();
    // The loop goes on after a match: two requests for one path, made before either was delivered,
    // occupy two slots.
    if (!loader || loader->LoadedPath() != setting.path || !IsBusy(*loader)) continue;
    if (auto entry = FindQueued(*loader); entry != loadersQueue_.end()) {
      Evict(entry, abandoned);
    } else {
      loader->Unload();
    }
  }
  ReportAll(abandoned);
}

void CarLoader::UnloadAll() {
  std::vector<FailedCallback> abandoned;
  while (!loadersQueue_.empty()) Evict(loadersQueue_.begin(), abandoned);
  // The queue was emptied first to collect the failures; this pass also reaches slots that had no
  // entry in it.
  for (auto& ref : Loaders()) {
    if (auto* loader = ref.Get()) loader->Unload();
  }
  // Reported after the last unload, so a load started by one of these callbacks is not thrown away
  // by the loop above.
  ReportAll(abandoned);
}

}  // namespace Game::Car

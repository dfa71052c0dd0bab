/*
 * Finds sounds and ambient loops by their object's name and passes the requests on to them. Both
 * name tables are filled together by the first lookup, and a reference taken from them is checked
 * for null before use. Play looks through the random groups before the single sounds. The audio
 * switch is a flag shared by all controllers, and both it and the mute act by writing the
 * listener's volume.
 */
#include "game/foundation/sounds/sounds_controller.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/console.h"
#include "engine/core/run_state.h"
#include "engine/core/random.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"
#include "framework/core/utility/format.h"
#include "game/foundation/singletons/scene_instance.h"

namespace {

// Off until the settings panel applies the saved switch.
bool isAudioOn = false;
const Utils::SceneInstance<SoundsController> instance;

}  // namespace

SoundsController* SoundsController::Instance() { return instance.Get(); }

void SoundsController::Awake() {
  // The newest controller wins: a scene loaded again brings its own, set up for it.
  if (auto* previous = instance.Cached(); previous != nullptr && previous != this) {
    Engine::Destroy(previous->GameObject());
  }
  instance.Set(this);
}

// Serves both tables. try_emplace never overwrites, so a later sound with a name already taken is
// logged and left out.
template <typename T>
void SoundsController::Collect(Engine::SceneObject& root, std::map<std::string, Engine::Ref<T>, std::less<>>& table) {
  for (T* component : root.GetComponentsInChildren<T>()) {
    const std::string& name = component->GameObject().Name();
    if (!table.try_emplace(name, component).second) {
      Engine::Console::Error("SoundsController: two sounds are called \"" + name + "\"; the first one is kept",
                             component);
    }
  }
}

void SoundsController::BuildTables() {
  if (tablesBuilt_) return;
  tablesBuilt_ = true;
  Collect(GameObject(), sources_);
  Collect(GameObject(), ambients_);
}

SoundSource* SoundsController::FindSource(std::string_view name) {
  BuildTables();
  // The table's std::less<> compares a string_view with the keys directly, so no temporary string
  // is built.
  auto it = sources_.find(name);
  return it != sources_.end() ? it->second.Get() : nullptr;
}

SoundSource* SoundsController::Play(std::string_view name, float fadeDuration, bool checkOthers, float progress) {
  if (name.empty()) return nullptr;
  for (const auto& group : randomSounds) {
    // Groups are checked first, so a single sound that shares a group's name cannot be reached
    // through Play.
    if (group.name == name) return PlayRandom(name);
  }
  SoundSource* source = FindSource(name);
  if (source == nullptr) return nullptr;
  if (checkOthers && source->IsPlayingAny()) return nullptr;
  source->Play(fadeDuration, progress);
  return source;
}

SoundSource* SoundsController::PlayRandom(std::string_view name, bool) {
  for (const auto& group : randomSounds) {
    if (group.name != name) continue;
    // An empty group has no index to draw from.
    if (group.names.empty()) return nullptr;
    // Copied: the group may change while the chosen sound starts its chain.
    const std::string chosen = group.names[Engine::Random::Range(0, static_cast<int>(group.names.size()))];
    // A group that names itself would never end.
    if (chosen == name) return nullptr;
    // Going back through Play lets a group list the name of another group, which then makes its
    // own draw.
    return Play(chosen, 0.0f, false, 0.0f);
  }
  return nullptr;
}

// Stop, Pause and UnPause look only among the single sounds. A group's name does not lead them to
// the sound that was drawn; the source returned by Play does.
void SoundsController::Stop(std::string_view name, float fadeDuration) {
  if (name.empty()) return;
  if (auto* source = FindSource(name)) source->Stop(fadeDuration);
}

void SoundsController::Pause(std::string_view name) {
  if (name.empty()) return;
  if (auto* source = FindSource(name)) source->Pause();
}

void SoundsController::UnPause(std::string_view name) {
  if (name.empty()) return;
  if (auto* source = FindSource(name)) source->UnPause();
}

void SoundsController::PlayAmbient(std::string_view name, float fadeDuration) {
  if (name.empty()) return;
  BuildTables();
  auto it = ambients_.find(name);
  AmbientSource* ambient = it != ambients_.end() ? it->second.Get() : nullptr;
  if (ambient == nullptr) {
    // emplace tells whether the name is new to the set, so an ambient that cannot be found is
    // logged once per name, however often it is asked for.
    if (reportedAmbients_.emplace(name).second) {
      Engine::Console::Error(Velmora::Utility::Format(kUnknownAmbientLog, name), this);
    }
    return;
  }
  // Asking again for the current ambient does not restart its loop. The test goes by the last one
  // asked for, not by whether it still sounds.
  if (ambient == lastAmbient_.Get()) return;
  if (auto* last = lastAmbient_.Get()) last->Stop(fadeDuration);
  lastAmbient_ = ambient;
  ambient->Play(fadeDuration);
}

void SoundsController::FadeOutAllSources(float fadeDuration) {
  BuildTables();
  for (const auto& [name, source] : sources_) {
    // Ambient loops are in the other table and play on.
    if (auto* live = source.Get()) live->Stop(fadeDuration);
  }
}

bool SoundsController::IsAudioOn() { return isAudioOn; }

void SoundsController::SetIsAudioOn(bool on) {
  // Each run starts silent until its settings apply the saved switch.
  [[maybe_unused]] static const bool forgottenWithTheRun =
      (Engine::RunState::Add("Game.SoundsController", [] { isAudioOn = false; }), true);
  // Kept beside the volume because a volume of 0 cannot tell a switched-off game from a muted one,
  // and SetMuted needs to know.
  isAudioOn = on;
  Engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
}

// Reads the volume itself, so it is also true while the audio switch is off. The exact comparison
// works because this class writes exactly 0 or 1.
bool SoundsController::Muted() { return Engine::AudioListener::Volume() == 0.0f; }

void SoundsController::SetMuted(bool muted) {
  Engine::Console::Info(Velmora::Utility::Format(kMutedLog, isAudioOn, muted));
  // With audio on, muting writes 0 and unmuting 1. With it off neither writes, so the unmute after
  // an advertisement cannot bring back sound the player has switched off.
  if (isAudioOn) Engine::AudioListener::SetVolume(muted ? 0.0f : 1.0f);
}

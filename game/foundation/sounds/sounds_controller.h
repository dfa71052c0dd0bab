#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/controller/named_sound_player.h"
#include "game/foundation/sounds/ambient_source.h"
#include "game/foundation/sounds/sound_source.h"

// Every game sound, played by name. The sounds are the SoundSource children of this object (one
// per name), the ambient loops its AmbientSource children; named groups play one of their names at
// random. The audio switch and the mute around advertisements act on the listener's master volume.
//
// The name tables are built on first use, so sound objects added later are not found.
class SoundsController : public Engine::Behaviour, public INamedSoundPlayer {
 public:
  struct RandomSounds {
    std::string name;
    std::vector<std::string> names;
  };

  static constexpr std::string_view kMutedLog = "audioON {0} mutels {1}";
  static constexpr std::string_view kUnknownAmbientLog = "SoundsController: no ambient sound is called \"{0}\"";

  std::vector<RandomSounds> randomSounds;

  SoundsController() = default;
  SoundsController(const SoundsController& other) : Behaviour(other), randomSounds(other.randomSounds) {}

  // The newest controller; when none, the first one found in the loaded scenes. May be null.
  static SoundsController* Instance();

  // The source that was asked to play, or null (empty or unknown name, or checkOthers while the
  // sound plays). A random group's name plays one of its names, without fade, check or progress.
  SoundSource* Play(std::string_view name, float fadeDuration = 0.0f, bool checkOthers = false, float progress = 0.0f);
  void Stop(std::string_view name, float fadeDuration = 0.0f);
  void Pause(std::string_view name);
  void UnPause(std::string_view name);
  SoundSource* PlayRandom(std::string_view name, bool checkOthers = false);
  // Switches the ambient loop: the last one fades out while this one fades in.
  void PlayAmbient(std::string_view name, float fadeDuration = 0.0f);
  void FadeOutAllSources(float fadeDuration);

  // The settings panel's audio switch: the master volume is 1 while on and 0 while off.
  static bool IsAudioOn();
  static void SetIsAudioOn(bool on);
  // The silence around advertisements; it leaves the master volume alone while audio is off.
  static bool Muted();
  static void SetMuted(bool muted);

  void PlayNamedSound(std::string_view name) override { Play(name); }
  void StopNamedSound(std::string_view name) override { Stop(name); }

  SoundSource* FindSource(std::string_view name);
  AmbientSource* LastAmbient() const { return lastAmbient_.Get(); }

 protected:
  void Awake() override;

 private:
  template <typename T>
  static void Collect(Engine::SceneObject& root, std::map<std::string, Engine::Ref<T>, std::less<>>& table);
  void BuildTables();

  std::map<std::string, Engine::Ref<SoundSource>, std::less<>> sources_;
  std::map<std::string, Engine::Ref<AmbientSource>, std::less<>> ambients_;
  bool tablesBuilt_ = false;
  Engine::Ref<AmbientSource> lastAmbient_;
  std::set<std::string, std::less<>> reportedAmbients_;
};

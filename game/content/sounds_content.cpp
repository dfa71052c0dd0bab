/*
 * Builds the scene's sound objects under a given root from a constant table and a mixer described
 * in JSON. The mixer comes first, because each sound in the table is handed its Gameplay group;
 * the sounds controller, the interface sounds and the mixer's own object follow. The audio sources
 * added here are set not to play on awake and only carry settings.
 */
#include "game/content/sounds_content.h"

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "game/foundation/sounds/mixer_controller.h"
#include "game/foundation/sounds/sound_source.h"
#include "game/foundation/sounds/sound_source_item.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/foundation/widgets/ui_sounds.h"

namespace {

// The views point at string literals, so the table owns no text; AddSound copies the name when it
// names the object.
struct NamedSound {
  std::string_view name;
  std::string_view clip;
  float volume;
  bool loop;
};

// "MetalCrash" and "TireBurn" are played by name from the duel; "Click" is the buttons' sound. The
// traps' and the win road's clips come from tools/duel_content/sounds.py.
constexpr NamedSound kSounds[] = {
    {"Click", "Sounds/Click", 0.8f, false},
    {"MetalCrash", "Sounds/MetalCrash", 1.0f, false},
    {"TireBurn", "Sounds/TireBurn", 0.6f, true},
    {"Explosion", "Sounds/Explosion", 1.0f, false},
    {"TrapArm", "Sounds/TrapArm", 0.7f, false},
    {"SawBlade", "Sounds/SawBlade", 0.6f, true},
    {"TrainHorn", "Sounds/TrainHorn", 0.8f, false},
    {"Whoosh", "Sounds/Whoosh", 0.8f, false},
    {"Fire", "Sounds/Fire", 0.7f, true},
    {"WinChime", "Sounds/WinChime", 0.7f, false},
    {"Boost", "Sounds/Boost", 0.6f, true},
    {"GearShift", "Sounds/GearShift", 0.7f, false},
};

constexpr std::string_view kRandomCrash = "RandomCrash";

// The garage mix starts silent; the garage view fades it in when the car screen opens.
constexpr std::string_view kMixer = R"({
  "groups": [ { "name": "Master", "volume": 0 },
              { "name": "Gameplay", "parent": "Master", "volume": 0, "exposed": "GamePlayVolume" },
              { "name": "Garadge", "parent": "Master", "volume": -80, "exposed": "GaradgeVolume" } ] })";

Engine::SceneObject& Child(Engine::SceneObject& parent, std::string name) {
  auto& child = Engine::SceneObject::Create(std::move(name));
  child.Transform().SetParent(&parent.Transform());
  return child;
}

// Holds settings for the voices; it never plays by itself.
Engine::AudioSource& AddSettingsAudio(Engine::SceneObject& object) {
  auto& audio = object.AddComponent<Engine::AudioSource>();
  audio.playOnAwake = false;
  return audio;
}

// Makes two levels: an object named after the sound, with its clip, volume and loop flag, and
// under it a Voice child with an audio source of its own. SoundSource goes on last, once both are
// in place.
void AddSound(Engine::SceneObject& controller, const NamedSound& sound,
              const std::shared_ptr<Engine::AudioMixerGroup>& group) {
  auto& object = Child(controller, std::string(sound.name));
  auto& settings = AddSettingsAudio(object);
  settings.SetClip(Engine::AudioClip::Load(sound.clip));
  settings.SetVolume(sound.volume);
  settings.loop = sound.loop;
  auto& voice = Child(object, "Voice");
  AddSettingsAudio(voice);
  voice.AddComponent<SoundSourceItem>();
  object.AddComponent<SoundSource>().mixerGroup = group;
}

}  // namespace

void AddSoundsController(Engine::SceneObject& root) {
  auto mixer = Engine::AudioMixer::FromJson("GameMixer", nlohmann::json::parse(kMixer));
  // Without a mixer the group is null, and the sounds are still created with it.
  auto gameplay = mixer ? mixer->FindMatchingGroups("Gameplay").front() : nullptr;

  auto& controllerObject = Child(root, "SoundsController");
  auto& controller = controllerObject.AddComponent<SoundsController>();
  for (const auto& sound : kSounds) AddSound(controllerObject, sound, gameplay);
  // MetalCrash has to match a name in kSounds; a rename there must be repeated here.
  controller.randomSounds = {{std::string(kRandomCrash), {"MetalCrash"}}};

  auto& uiObject = Child(root, "UiSounds");
  AddSettingsAudio(uiObject);
  auto& ui = uiObject.AddComponent<Game::Level::UiSounds>();
  // The same clip as the table's Click row, but loaded apart from it: that row's 0.8 volume is not
  // applied here.
  ui.button = Engine::AudioClip::Load("Sounds/Click");
  ui.coins = Engine::AudioClip::Load("Sounds/Coins");

  auto& mixerObject = Child(root, "MixerController");
  auto& mixerController = mixerObject.AddComponent<MixerController>();
  // The move empties the local pointer, so it has to stay after the group look-up.
  mixerController.mixer = std::move(mixer);
}

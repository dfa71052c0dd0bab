/*
 * Builds the silent audio scene that sound tests run against: a root object that carries the
 * controller, with sounds and ambients hung below it. Both builders keep one order: create the
 * object, parent it to the root, give it a quiet audio source, hang one voice child below it and
 * add the sound component last, so that it arrives with its audio and voice already in place.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "game/foundation/sounds/ambient_source.h"
#include "game/foundation/sounds/sound_source.h"
#include "game/foundation/sounds/sound_source_item.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace GameTesting {

constexpr double kSoundFrame = 0.1;

// A silent mono clip of the given length, at a rate that keeps it small.
inline std::shared_ptr<Engine::AudioClip> SilentClip(const std::string& name, double seconds) {
  Engine::AudioData data;
  data.channels = 1;
  data.frequency = 1000;
  // The cast drops any fraction of a sample: 0.25 s at 1000 samples per second gives 250.
  data.samples.assign(static_cast<std::size_t>(seconds * data.frequency), 0.0f);
  return Engine::AudioClip::Create(name, std::move(data));
}

// A sounds controller with nothing below it yet; tests add the sounds they need before its first
// use, as the gameplay scene has them authored.
class SoundsTest : public FoundationTest {
 protected:
  SoundsTest() {
    root = &Engine::SceneObject::Create("SoundsController");
    controller = &root->AddComponent<SoundsController>();
  }
  ~SoundsTest() override {
    // The audio switch and the listener volume are static and would carry over into the next test.
    SoundsController::SetIsAudioOn(false);
    Engine::AudioListener::SetVolume(1.0f);
  }

  static Engine::AudioSource& AddQuietAudio(Engine::SceneObject& object) {
    auto& audio = object.AddComponent<Engine::AudioSource>();
    audio.playOnAwake = false;
    return audio;
  }

  static SoundSourceItem& AddVoice(Engine::SceneObject& parent) {
    auto& voice = Engine::SceneObject::Create("Voice");
    voice.Transform().SetParent(&parent.Transform());
    AddQuietAudio(voice);
    return voice.AddComponent<SoundSourceItem>();
  }

  SoundSource& AddSound(const std::string& name, double seconds, float volume = 1.0f, bool loop = false) {
    auto& object = Engine::SceneObject::Create(name);
    object.Transform().SetParent(&root->Transform());
    auto& audio = AddQuietAudio(object);
    // A length of zero or less leaves the source without a clip.
    if (seconds > 0.0) audio.SetClip(SilentClip(name, seconds));
    audio.SetVolume(volume);
    audio.loop = loop;
    AddVoice(object);
    return object.AddComponent<SoundSource>();
  }

  AmbientSource& AddAmbient(const std::string& name, double seconds, float volume = 1.0f) {
    auto& object = Engine::SceneObject::Create(name);
    object.Transform().SetParent(&root->Transform());
    auto& audio = AddQuietAudio(object);
    audio.SetClip(SilentClip(name, seconds));
    audio.SetVolume(volume);
    // Here the voice is what loops, whereas AddSound puts its loop flag on the sound's own audio
    // source.
    AddVoice(object).Audio()->loop = true;
    return object.AddComponent<AmbientSource>();
  }

  static int VoicesInUse(const SoundSource& source) { return static_cast<int>(source.Released().size()); }

  static std::vector<SoundSourceItem*> Voices(const SoundSource& source) {
    std::vector<SoundSourceItem*> voices;
    // The pointers keep the order of Released(), so a test can compare two snapshots entry by
    // entry.
    for (const auto& ref : source.Released()) voices.push_back(ref.Get());
    return voices;
  }

  Engine::SceneObject* root = nullptr;
  SoundsController* controller = nullptr;
};

}  // namespace GameTesting

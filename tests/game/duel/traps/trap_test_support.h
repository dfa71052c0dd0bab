#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/app_paths.h"
#include "engine/particles/particle_system.h"
#include "game/content/sounds_content.h"
#include "game/duel/traps/trap_base.h"
#include "game/foundation/haptics/vibrations.h"
#include "game/foundation/sounds/sound_source.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "platform/desktop/haptics.h"
#include "tests/game/duel/duel_world_test.h"

namespace GameTesting {

// Traps on real physics and tweens, with the game's sounds, vibration switched on, and every
// Played event and haptic counted.
class TrapTest : public DuelWorldTest {
 protected:
  TrapTest() {
    Engine::AppPaths::SetDataDirectory(folder_.Path());
    Platform::Haptics::Reset();
    Game::Level::Vibrations::enabled = true;
    AddSoundsController(Engine::SceneObject::Create("Sounds"));
  }
  ~TrapTest() override {
    Game::Level::Vibrations::enabled = false;
    Platform::Haptics::Flush();
    Platform::Haptics::Reset();
    Engine::AppPaths::SetDataDirectory(std::nullopt);
  }

  // An inactive root: the test adds the trap and its parts, then Activate runs their creation.
  static Engine::SceneObject& Root(std::string name, glm::vec3 position = {0.0f, 0.0f, 0.0f}) {
    auto& root = Engine::SceneObject::Create(std::move(name));
    root.Transform().SetPosition(position);
    root.SetActive(false);
    return root;
  }

  static Engine::ParticleSystem& Particles(Engine::SceneObject& parent, std::string name) {
    auto& particles = Child(parent, std::move(name)).AddComponent<Engine::ParticleSystem>();
    particles.main.playOnAwake = false;
    particles.useAutoRandomSeed = false;
    return particles;
  }

  // One state per trigger, each entered from any state when its trigger is set, so the state now
  // playing names the last trigger; "Start" until then.
  static Engine::Animator& TriggerAnimator(Engine::SceneObject& object, std::initializer_list<const char*> triggers) {
    nlohmann::json json = {{"parameters", nlohmann::json::array()},
                           {"states", nlohmann::json::array({{{"name", "Start"}, {"loop", true}}})},
                           {"anyStateTransitions", nlohmann::json::array()}};
    for (const char* trigger : triggers) {
      json["parameters"].push_back({{"name", trigger}, {"type", "Trigger"}});
      json["states"].push_back({{"name", trigger}, {"loop", true}});
      json["anyStateTransitions"].push_back({{"to", trigger}, {"conditions", {{{"parameter", trigger}}}}});
    }
    std::string error;
    auto controller = Engine::AnimatorController::Parse(json, error);
    EXPECT_TRUE(controller) << error;
    return object.AddComponent<Engine::Animator>(controller ? *controller : Engine::AnimatorController{});
  }

  static bool SoundPlaying(const char* name) {
    auto* sounds = SoundsController::Instance();
    auto* source = sounds != nullptr ? sounds->FindSource(name) : nullptr;
    return source != nullptr && source->IsPlayingAny();
  }

  // The haptic patterns played so far, by kind number.
  static std::vector<int> Haptics() {
    std::vector<int> kinds;
    for (const auto& record : Platform::Haptics::Records()) {
      if (record.call == "haptic") kinds.push_back(std::get<std::int32_t>(record.arguments.at(0)));
    }
    return kinds;
  }

  int played = 0;
  Engine::Connection playedConnection = Game::Trap::TrapBase::Played.Connect([this] { ++played; });
};

}  // namespace GameTesting

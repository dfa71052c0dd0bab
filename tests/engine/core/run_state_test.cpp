#include "engine/core/run_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/app_paths.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/event_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/storage/prefs.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/base_raycaster.h"
#include "engine/ui/graphic_raycaster.h"
#include "tests/engine/core/log_capture.h"
#include "tests/engine/storage/storage_test_support.h"

namespace Engine {
namespace {

// Names unique to this file: the registry is the process's, shared with every other test.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

TEST(RunStateTest, ResetsRunNewestFirstOncePerNameAndOneThatThrowsDoesNotStopTheRest) {
  RunState::Add("Tests.RunState.First", [] { Journal().push_back("first"); });
  RunState::Add("Tests.RunState.Second", [] { throw std::runtime_error("second failed"); });
  RunState::Add("Tests.RunState.Third", [] { Journal().push_back("third"); });
  RunState::Add("Tests.RunState.First", [] { Journal().push_back("first again"); });
  RunState::Add("Tests.RunState.Empty", {});

  Testing::LogCapture logs;
  Journal().clear();
  RunState::EndRun();

  EXPECT_EQ(Journal(), (std::vector<std::string>{"third", "first"}));
  EXPECT_TRUE(logs.Contains(LogKind::Exception, "second failed"));
  const auto names = RunState::Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Tests.RunState.First"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Tests.RunState.Empty"), 0);
}

TEST(RunStateTest, OnlyTheOutermostWorldEndsTheRun) {
  static int ended = 0;
  RunState::Add("Tests.RunState.Counter", [] { ++ended; });
  const int before = ended;
  {
    World outer;
    { World inner; }
    EXPECT_EQ(ended, before) << "a world made inside another is not the run";
  }
  EXPECT_EQ(ended, before + 1);
}

// What the engine's static facades keep is gone when the run's world ends, whoever forgot to put it
// back: held input, the window's screen, the listener's volume, and a preference file given
// explicitly, which would otherwise stay in use by the next run.
TEST(RunStateTest, TheEndOfTheRunForgetsTheEnginesFacades) {
  Testing::TempFolder folder;
  AppPaths::SetDataDirectory(folder.Path());
  {
    World world;
    Input::PressKey(KeyCode::Space);
    Input::TouchBegan(3, {5.0f, 6.0f});
    Screen::SetSize(320, 200);
    Screen::SetDpi(480.0f);
    AudioListener::SetVolume(0.25f);
    AudioListener::SetPaused(true);
    Prefs::Open(folder / "explicit.sqlite");
    Prefs::SetInt("kept", 1);
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));
  }
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Screen::Width(), Screen::kDefaultWidth);
  EXPECT_EQ(Screen::Height(), Screen::kDefaultHeight);
  EXPECT_EQ(Screen::Dpi(), Screen::kDefaultDpi);
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
  EXPECT_FALSE(AudioListener::Paused());
  EXPECT_EQ(Prefs::File(), AppPaths::PersistentDataPath() / PreferenceStore::kDefaultFileName);
  EXPECT_FALSE(Prefs::HasKey("kept"));
  EXPECT_EQ(PreferenceStore(folder / "explicit.sqlite").GetInt("kept"), 1) << "closed, not lost";
  Prefs::Reset();
  AppPaths::SetDataDirectory(std::nullopt);
}

// The current event system and the enabled raycasters are the world's: one made inside another
// world does not reach into the outer one's scenes, and the outer's are there again after it.
TEST(RunStateTest, EachWorldHasItsOwnEventSystemAndRaycasters) {
  World outer;
  auto& object = SceneObject::Create("Event System");
  auto& events = object.AddComponent<EventSystem>();
  SceneObject::Create("Canvas").AddComponent<GraphicRaycaster>();
  ASSERT_EQ(EventSystem::Current(), &events);
  ASSERT_EQ(BaseRaycaster::All().size(), 1u);
  {
    World inner;
    EXPECT_EQ(EventSystem::Current(), nullptr);
    EXPECT_TRUE(BaseRaycaster::All().empty());
    auto& own = SceneObject::Create("Inner Event System").AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::Current(), &own);
  }
  EXPECT_EQ(EventSystem::Current(), &events);
  EXPECT_EQ(BaseRaycaster::All().size(), 1u);
}

}  // namespace
}  // namespace Engine

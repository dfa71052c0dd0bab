/*
 * Checks that an input module supplies a BaseInput on its own object, that a cloned object reads
 * its own input, and that the current event system follows enabling and disabling.
 */
#include <gtest/gtest.h>

#include "engine/scene/event_system.h"
#include "engine/scene/standalone_input_module.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using EventSystemTest = WorldTest;

TEST_F(EventSystemTest, InputServiceObjectGetsWorkingComponents) {
  auto& object = SceneObject::Create("Event System");
  auto& events = object.AddComponent<EventSystem>();
  auto& module = object.AddComponent<StandaloneInputModule>();
  EXPECT_EQ(EventSystem::Current(), &events);
  ASSERT_NE(module.Input(), nullptr);
  EXPECT_EQ(object.GetComponent<BaseInput>(), module.Input());
  EXPECT_EQ(module.submitButton, "Submit");

  auto& copy = Instantiate(object);
  auto* copiedModule = copy.GetComponent<StandaloneInputModule>();
  ASSERT_NE(copiedModule, nullptr);
  EXPECT_EQ(copiedModule->Input(), copy.GetComponent<BaseInput>()) << "the copy reads its own input";
  EXPECT_EQ(EventSystem::Current(), copy.GetComponent<EventSystem>()) << "the latest enabled one is current";

  // Current gives null only once neither system is enabled, so the original and the copy are both
  // switched off first.
  events.SetEnabled(false);
  copy.GetComponent<EventSystem>()->SetEnabled(false);
  EXPECT_EQ(EventSystem::Current(), nullptr);
}

}  // namespace
}  // namespace Engine::Testing

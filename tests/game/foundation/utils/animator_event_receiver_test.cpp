/*
 * Plays a short clip and checks that its events arrive at the receiver on the same object. The
 * clip names a receiver method and an argument; the method raises the matching event, and the
 * listeners write both into one list, which therefore shows order as well as content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/animation.h"
#include "game/foundation/utils/animator_event_receiver.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Utils {
namespace {

using Engine::SceneObject;

// A clip's start and end events name the receiver's methods, as trap and screen clips do.
TEST(AnimatorEventReceiverTest, ClipEventsReachItsEvents) {
  // Declared before the world, so it is destroyed after it and is still there while the world is
  // torn down.
  Engine::Testing::LogCapture logs;
  Engine::World world;
  auto& object = SceneObject::Create("animated");
  auto& receiver = object.AddComponent<AnimatorEventReceiver>();
  std::vector<std::string> heard;
  receiver.OnAnimStartEvent.Add([&](const std::string& name) { heard.push_back("start " + name); });
  receiver.OnAnimEndEvent.Add([&](const std::string& name) { heard.push_back("end " + name); });

  std::string error;
  auto clip = Engine::AnimationClip::Parse(nlohmann::json::parse(R"({
      "name": "Open", "length": 1,
      "events": [{"time": 0, "function": "AnimStartEvent", "argument": "Open"},
                 {"time": 1, "function": "AnimEndEvent", "argument": "Open"}]})"), error);
  ASSERT_TRUE(clip) << error;
  auto& animation = object.AddComponent<Engine::Animation>();
  animation.SetClip(std::make_shared<const Engine::AnimationClip>(*clip));
  animation.Play();
  // Twenty steps of 0.1 s run to 2 s, well past the clip's length of 1 s. The event at the very
  // end must still fire, and neither event may fire twice.
  world.StepFrames(20, 0.1);

  EXPECT_EQ(heard, (std::vector<std::string>{"start Open", "end Open"}));
}

}  // namespace
}  // namespace Utils

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/application.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using Journal = std::vector<std::string>;

// Recorders whose type carries an execution order, as the duel's cars (first) and match (after).
template <int Order>
class Ordered : public Recorder {
 public:
  using Recorder::Recorder;
  int ExecutionOrder() const override { return Order; }
};
using Car = Ordered<-100>;
using Match = Ordered<0>;
using Camera = Ordered<50>;

class ExecutionOrderTest : public WorldTest {
 protected:
  // The labels that got the callback, in the order they got it.
  Journal Calls(const std::string& call) const {
    Journal labels;
    for (const auto& entry : journal) {
      const auto colon = entry.find(':');
      if (entry.substr(colon + 1) == call) labels.push_back(entry.substr(0, colon));
    }
    return labels;
  }

  // Adds in an order that differs from the execution order on purpose.
  void BuildDuel() {
    camera = &SceneObject::Create("camera").AddComponent<Camera>(&journal, "camera");
    match = &SceneObject::Create("match").AddComponent<Match>(&journal, "match");
    player = &SceneObject::Create("player").AddComponent<Car>(&journal, "player");
    opponent = &SceneObject::Create("opponent").AddComponent<Car>(&journal, "opponent");
    plain = &SceneObject::Create("plain").AddComponent<Recorder>(&journal, "plain");
  }

  Recorder* camera = nullptr;
  Recorder* match = nullptr;
  Recorder* player = nullptr;
  Recorder* opponent = nullptr;
  Recorder* plain = nullptr;
};

TEST_F(ExecutionOrderTest, LowerOrdersRunFirstInEveryWalkAndEqualOrdersInEnableOrder) {
  BuildDuel();
  journal.clear();
  world_.StepFrame(0.02);  // one fixed step
  const Journal expected{"player", "opponent", "match", "plain", "camera"};
  for (const char* call : {"Start", "FixedUpdate", "Update", "LateUpdate"}) {
    EXPECT_EQ(Calls(call), expected) << call;
  }
  journal.clear();
  Application::SetPaused(true);
  EXPECT_EQ(Calls("Pause:true"), expected);
}

TEST_F(ExecutionOrderTest, TheOrderHoldsAfterADisableAndEnable) {
  BuildDuel();
  world_.StepFrame(0.02);

  // The cars are switched off and on again between matches; an object can go the same way.
  player->SetEnabled(false);
  opponent->GameObject().SetActive(false);
  match->SetEnabled(false);
  match->SetEnabled(true);
  opponent->GameObject().SetActive(true);
  player->SetEnabled(true);
  journal.clear();
  world_.StepFrame(0.02);

  // The orders still come first; within one, the new enable order (the match after the plain one).
  const Journal expected{"opponent", "player", "plain", "match", "camera"};
  for (const char* call : {"FixedUpdate", "Update", "LateUpdate"}) {
    EXPECT_EQ(Calls(call), expected) << call;
  }
  EXPECT_TRUE(Calls("Start").empty()) << "Start runs once, whatever is disabled and enabled";
}

TEST_F(ExecutionOrderTest, AComponentEnabledDuringAWalkWaitsForTheNextOneWhateverItsOrder) {
  BuildDuel();
  world_.StepFrame(0.02);  // everyone has started
  camera->SetEnabled(false);
  // The match enables a started component that runs after it, and makes one that runs before it.
  match->onUpdate = [&](Recorder&) {
    camera->SetEnabled(true);
    SceneObject::Create("late").AddComponent<Car>(&journal, "late");
    match->onUpdate = nullptr;
  };
  journal.clear();
  world_.StepFrame(0.01);  // no fixed step
  EXPECT_EQ(Calls("Update"), (Journal{"player", "opponent", "match", "plain"}));
  EXPECT_EQ(Calls("LateUpdate"), (Journal{"player", "opponent", "match", "plain", "camera"}))
      << "the next walk has the camera; the new car waits for its Start";

  journal.clear();
  world_.StepFrame(0.01);
  EXPECT_EQ(Calls("Start"), (Journal{"late"}));
  EXPECT_EQ(Calls("Update"), (Journal{"player", "opponent", "late", "match", "plain", "camera"}));
}

TEST_F(ExecutionOrderTest, DisablingAndDestroyingDuringAWalkLeavesTheRestInOrder) {
  BuildDuel();
  world_.StepFrame(0.02);
  Ref<Recorder> opponentRef(opponent);
  player->onUpdate = [&](Recorder&) {
    opponentRef->SetEnabled(false);
    Destroy(match->GameObject());
    player->onUpdate = nullptr;
  };
  journal.clear();
  world_.StepFrame(0.01);
  // Destroy waits for the end of the frame; a disabled one is skipped at once.
  EXPECT_EQ(Calls("Update"), (Journal{"player", "match", "plain", "camera"}));
  journal.clear();
  world_.StepFrame(0.01);
  EXPECT_EQ(Calls("Update"), (Journal{"player", "plain", "camera"}));
  EXPECT_EQ(world_.Lifecycles().EnabledCount(), 3u);
}

}  // namespace
}  // namespace Engine::Testing

/*
 * Checks which contacts the physics world holds to be alive when bodies, colliders or layers
 * change while things touch. The usual course is to build a small scene, step it until it has
 * settled, change something and step again. The outcome is read from two sides: the journals that
 * the recorders fill with entries of the form name:call:other, and the counts and positions the
 * world itself gives. Runs serves where the order of the calls matters, with a stretch of equal
 * entries shown as one, and Count where their number does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

using Journal = std::vector<std::string>;

int Count(const Journal& journal, const std::string& entry) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

class ContactBookkeepingTest : public PhysicsTest {
 protected:
  PhysicsWorld& Physics() { return *world_.FindExtension<PhysicsWorld>(); }

  // Crates in a row along x about the origin, resting on the ground, a metre and a half apart.
  std::vector<Rigidbody*> RestingRow(int count, std::string prefix = "crate") {
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < count; ++i) {
      // For 40 crates x goes from 1.5 * (0 - 20) = -30 to 1.5 * (39 - 20) = 28.5, so a long row
      // needs a ground wider than the default one may be.
      const float x = 1.5f * (static_cast<float>(i) - 0.5f * static_cast<float>(count));
      crates.push_back(&Crate({x, 0.5f, 0.0f}, prefix + std::to_string(i)));
    }
    return crates;
  }
};

TEST_F(ContactBookkeepingTest, BehaviourAddedWhileTwoCollidersTouchHearsStayThenExit) {
  Ground();
  Rigidbody& crate = Crate({0.0f, 0.5f, 0.0f});
  Steps(10);
  Journal journal;
  crate.GameObject().AddComponent<ContactRecorder>(&journal, "crate");
  Steps(5);
  crate.Transform().SetPosition({0.0f, 5.0f, 0.0f});
  Steps(2);
  EXPECT_EQ(Runs(journal), (Journal{"crate:CollisionStay:ground", "crate:CollisionExit:ground"}))
      << "the pair was known before anyone listened: it did not begin now";
}

TEST_F(ContactBookkeepingTest, RemovingManyBodiesLeavesTheOthersContactsRight) {
  Journal groundJournal;
  Ground({100.0f, 1.0f, 4.0f}).AddComponent<ContactRecorder>(&groundJournal, "ground");
  std::vector<Rigidbody*> crates = RestingRow(40);
  // Each recorder keeps a pointer to its journal. A std::map leaves its values in place while
  // others are added, so these pointers stay valid; a growing vector of journals would break them.
  std::map<std::string, Journal> crateJournals;
  for (std::size_t i = 0; i < crates.size(); i += 2) {
    const std::string name = crates[i]->GameObject().Name();
    crates[i]->GameObject().AddComponent<ContactRecorder>(&crateJournals[name], name);
  }
  Steps(120);
  // One pair for each crate, with the ground: neighbours stand too far apart to touch each other.
  ASSERT_EQ(Physics().TouchingPairCount(), 40u);

  // One frame takes out every third crate: some deactivated, some losing their collider (both at
  // once), some destroyed (at the end of the frame), from both ends of the id range.
  groundJournal.clear();
  // The journals are emptied in place, not erased from the map, because the recorders go on
  // writing to them.
  for (auto& [name, journal] : crateJournals) journal.clear();
  std::vector<std::string> gone;
  int destroyed = 0;
  // Of 40 crates this takes 14: five with i % 9 == 0 are deactivated, five with 3 are destroyed
  // and the four with 6 lose their collider. That leaves 26 on the ground.
  for (std::size_t i = 0; i < crates.size(); i += 3) {
    SceneObject& object = crates[i]->GameObject();
    gone.push_back(object.Name());
    switch (i % 9) {
      case 0: object.SetActive(false); break;
      case 3:
        Destroy(object);
        ++destroyed;
        break;
      default: object.GetComponent<BoxCollider>()->SetEnabled(false); break;
    }
  }
  Steps(1);
  for (const auto& name : gone) EXPECT_EQ(Count(groundJournal, "ground:CollisionExit:" + name), 1) << name;
  EXPECT_EQ(Physics().TouchingPairCount(), 40u - gone.size());

  Steps(30);
  const auto isGone = [&gone](const std::string& name) { return std::find(gone.begin(), gone.end(), name) != gone.end(); };
  for (std::size_t i = 0; i < crates.size(); i += 2) {
    // The name is made from the index and checked before crates[i] is used, because some pointers
    // in the row lead to crates that are destroyed by now.
    const std::string name = "crate" + std::to_string(i);
    if (isGone(name)) continue;
    const Journal& journal = crateJournals[name];
    EXPECT_EQ(Count(journal, name + ":CollisionExit:ground"), 0) << name;
    EXPECT_EQ(Count(journal, name + ":CollisionEnter:ground"), 0) << name << " touched the ground all along";
    // One step in the frame of the removal and 30 after it. A lower number would mean that
    // removing a neighbour interrupted this contact.
    EXPECT_EQ(Count(journal, name + ":CollisionStay:ground"), 31) << name;
    EXPECT_NEAR(crates[i]->Transform().Position().y, 0.5f, 0.01f) << name;
  }
  const long left = 40 - static_cast<long>(gone.size());
  const auto stays = std::count_if(groundJournal.begin(), groundJournal.end(),
                                   [](const std::string& entry) { return entry.find("Stay") != std::string::npos; });
  // The destroyed ones were still there for the step of their last frame.
  EXPECT_EQ(stays, left * 31 + destroyed);

  // The rest go in reverse order over a few frames; the ground hears each of them leave once.
  groundJournal.clear();
  // The index is unsigned, so it is compared before it is lowered: crate 0 is still handled and
  // the loop then ends. Steps follow crates 35, 28, 14, 7 and 0, which makes batches of different
  // sizes; 21 is skipped before it can step.
  for (std::size_t i = crates.size(); i-- > 0;) {
    if (i % 9 == 3) continue;  // destroyed already
    Destroy(crates[i]->GameObject());
    if (i % 7 == 0) Steps(1);
  }
  Steps(1);
  const auto exits = std::count_if(groundJournal.begin(), groundJournal.end(),
                                   [](const std::string& entry) { return entry.find("Exit") != std::string::npos; });
  // The loop destroys 35 crates, but the nine that were deactivated or lost their collider ended
  // their contact earlier and must not be heard leaving twice.
  EXPECT_EQ(exits, left);
  EXPECT_EQ(Physics().TouchingPairCount(), 0u);
  EXPECT_EQ(Physics().BodyCount(), 0u);
}

TEST_F(ContactBookkeepingTest, ColliderThatComesBackEntersAgain) {
  Journal journal;
  Ground().AddComponent<ContactRecorder>(&journal, "ground");
  Rigidbody& crate = Crate({0.0f, 0.5f, 0.0f});
  Steps(5);
  auto& box = *crate.GameObject().GetComponent<BoxCollider>();
  box.SetEnabled(false);
  // No step runs between off and on, so the world never steps without the collider. The old
  // contact still has to end and a new one begin.
  box.SetEnabled(true);
  Steps(5);
  EXPECT_EQ(Runs(journal), (Journal{"ground:CollisionEnter:crate", "ground:CollisionStay:crate", "ground:CollisionExit:crate",
                                    "ground:CollisionEnter:crate", "ground:CollisionStay:crate"}));
}

TEST_F(ContactBookkeepingTest, SleepingBodiesNoticeWhatHeldThemUpGoing) {
  struct Case {
    const char* label;
    void (*change)(SceneObject& plank);
  };
  const Case cases[] = {
      {"deactivated", [](SceneObject& plank) { plank.SetActive(false); }},
      {"collider off", [](SceneObject& plank) { plank.GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"moved down", [](SceneObject& plank) { plank.Transform().SetPosition({0.0f, 1.0f, 0.0f}); }},
      {"layers ignored", [](SceneObject& plank) {
         plank.SetLayer(9);
         Physics::IgnoreLayerCollision(8, 9);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto& plank = SceneObject::Create("plank");
    // The top of the plank is at 4.0 + 0.1 = 4.1, so the crate with its centre at 4.6 rests on it
    // from the start and can fall asleep.
    plank.Transform().SetPosition({0.0f, 4.0f, 0.0f});
    plank.AddComponent<BoxCollider>().SetSize({6.0f, 0.2f, 6.0f});
    Rigidbody& crate = Crate({0.0f, 4.6f, 0.0f});
    crate.GameObject().SetLayer(8);
    Steps(150);
    ASSERT_TRUE(crate.IsSleeping());
    // The crate itself is not touched here. If the change did not wake it, it would stay asleep at
    // 4.6.
    c.change(plank);
    Steps(50);
    EXPECT_LT(crate.Transform().Position().y, 4.0f) << "it did not stay hanging where the plank was";
    // Only the last case ignores this pair; undoing it in each round keeps the cases independent
    // of their order.
    Physics::IgnoreLayerCollision(8, 9, false);
    Destroy(plank);
    Destroy(crate.GameObject());
    Steps(1);
  }
}

TEST_F(ContactBookkeepingTest, LayerPairSwitchedOffWhileTouchingEndsTheContactOnce) {
  Journal journal;
  SceneObject& ground = Ground();
  ground.SetLayer(9);
  ground.AddComponent<ContactRecorder>(&journal, "ground");
  Rigidbody& crate = Crate({0.0f, 0.5f, 0.0f});
  crate.GameObject().SetLayer(8);
  Steps(150);
  ASSERT_TRUE(crate.IsSleeping());
  journal.clear();
  Physics::IgnoreLayerCollision(8, 9);
  Steps(30);
  EXPECT_EQ(Runs(journal), (Journal{"ground:CollisionExit:crate"}));
  EXPECT_LT(crate.Transform().Position().y, -0.5f) << "it fell through";
  Physics::IgnoreLayerCollision(8, 9, false);
  crate.Transform().SetPosition({0.0f, 1.0f, 0.0f});
  // Moving the crate does not take away the speed it gained while falling, so that is set to zero
  // separately.
  crate.SetVelocity({});
  Steps(60);
  EXPECT_EQ(Count(journal, "ground:CollisionEnter:crate"), 1);
  EXPECT_NEAR(crate.Transform().Position().y, 0.5f, 0.02f);
}

TEST_F(ContactBookkeepingTest, CollidersOfTwoBodiesMeetByTheirOwnLayers) {
  // A kinematic plate of two halves on layer 12 and, above it, a body on the default layer made of two
  // blocks side by side on objects below it, on layers 13 and 14. With 12 and 13 ignoring each other only the
  // block on 14 is held up, and the body tips over to the other side.
  auto& plate = SceneObject::Create("plate");
  plate.Transform().SetPosition({0.0f, 1.0f, 0.0f});
  auto& plateBody = plate.AddComponent<Rigidbody>();
  plateBody.SetIsKinematic(true);
  for (float x : {-1.5f, 1.5f}) {
    auto& half = SceneObject::Create("plate half");
    half.SetLayer(12);
    half.Transform().SetParent(&plate.Transform(), false);
    half.Transform().SetLocalPosition({x, 0.0f, 0.0f});
    half.AddComponent<BoxCollider>().SetSize({3.0f, 0.5f, 6.0f});
  }
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore);
    Physics::IgnoreLayerCollision(12, 13, ignore);
    auto& root = SceneObject::Create("pair");
    // The plate's top is at 1.25 and the blocks' undersides start at 1.75, so the pair falls half
    // a metre before it lands.
    root.Transform().SetPosition({0.0f, 2.0f, 0.0f});
    std::vector<Transform*> blocks;
    for (int layer : {13, 14}) {
      auto& block = SceneObject::Create("block");
      block.SetLayer(layer);
      block.Transform().SetParent(&root.Transform(), false);
      block.Transform().SetLocalPosition({layer == 13 ? -0.6f : 0.6f, 0.0f, 0.0f});
      block.AddComponent<BoxCollider>().SetSize({1.0f, 0.5f, 1.0f});
      blocks.push_back(&block.Transform());
    }
    root.AddComponent<Rigidbody>();
    Steps(60);
    // Positive when the block on layer 13 is the lower one. The blocks are 1.2 apart, so 0.3 means
    // a tilt of about 14 degrees.
    const float drop = blocks[1]->Position().y - blocks[0]->Position().y;
    if (ignore) {
      EXPECT_GT(drop, 0.3f) << "the block on 13 went into the plate";
    } else {
      EXPECT_NEAR(drop, 0.0f, 0.02f) << "both blocks rest on the plate";
    }
    Destroy(root);
    Steps(1);
  }
}

TEST_F(ContactBookkeepingTest, PairsThatCanNeverReportAreNotMade) {
  Ground();
  // Static against static, kinematic against static and kinematic against kinematic: nothing in
  // them moves by itself, so they are never paired.
  auto& wall = SceneObject::Create("wall");
  wall.Transform().SetPosition({6.0f, 0.0f, 0.0f});
  wall.AddComponent<BoxCollider>().SetSize({1.0f, 4.0f, 1.0f});
  // The heights make the boxes overlap by 0.1: the lift reaches from -0.1 to 0.9 and the other one
  // starts at 0.8. Without an overlap the missing pairs would prove nothing.
  Rigidbody& lift = Crate({-6.0f, 0.4f, 0.0f}, "lift");
  lift.SetIsKinematic(true);
  Rigidbody& other = Crate({-6.0f, 1.3f, 0.0f}, "other lift");
  other.SetIsKinematic(true);
  RestingRow(3);
  Steps(20);
  EXPECT_EQ(Physics().TouchingPairCount(), 3u) << "only the three crates on the ground";
}

TEST_F(ContactBookkeepingTest, KinematicObstacleHitByADrivenBodyBecomesDynamicAndIsPushed) {
  Ground();
  Rigidbody& obstacle = Crate({0.0f, 0.5f, 3.0f}, "obstacle");
  obstacle.SetIsKinematic(true);
  Journal journal;
  auto& recorder = obstacle.GameObject().AddComponent<ContactRecorder>(&journal, "obstacle");
  // The body changes its kind inside the callback, while the contact is being reported. The pair
  // has to survive that without a second Enter.
  recorder.onCollisionEnter = [&obstacle](const Collision&) { obstacle.SetIsKinematic(false); };
  Rigidbody& ram = Crate({0.0f, 0.5f, 0.0f}, "ram");
  ram.SetMass(50.0f);
  Steps(5);
  // Driven as the match drives its cars: the velocity along the road is set every step.
  for (int step = 0; step < 60; ++step) {
    // The vertical speed is handed back unchanged, so that gravity and the ground still act on the
    // ram.
    ram.SetVelocity({0.0f, ram.Velocity().y, 4.0f});
    Steps(1);
  }
  EXPECT_EQ(Count(journal, "obstacle:CollisionEnter:ram"), 1);
  EXPECT_FALSE(obstacle.IsKinematic());
  // The ram closes the gap of 2 m in 0.5 s and has 0.7 s left at 4 m/s, enough to push the
  // obstacle from 3 to nearly 5.8.
  EXPECT_GT(obstacle.Transform().Position().z, 5.0f) << "once dynamic it was pushed along";
}

}  // namespace
}  // namespace Engine::Testing

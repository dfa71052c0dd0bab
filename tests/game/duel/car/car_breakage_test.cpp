/*
 * Follows a beaten car as it falls apart: its hidden pieces take the car's place, a trap's trigger
 * turns them dynamic and pushes them away, and a timed restore shrinks and hides them again. The
 * fixture plays one painted car on a road, and tests call BreakInPlace to show the pieces where
 * the car stands so that a trap can break them. Broke is raised once for each piece and counted in
 * brokenPieces. Other tests cover the wreck piece, which copies its look from the rope templates,
 * and the crash clips of obstacle contacts. Steps moves the physics, while StepFrames gives the
 * timed restores their frame time.
 */
#include "game/duel/car/car_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/duel/car/car_single_piece.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/collision_detector.h"
#include "game/duel/car/crash_sounds.h"
#include "game/foundation/sounds/sound_source.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "tests/game/duel/car/car_test_support.h"

namespace {

using Game::Car::CarObject;
using Game::Car::CarPieces;
using Game::Car::CarSinglePiece;

// The loser of a fight, as the level leaves it once it is trapped: painted, its pieces shown in its
// place, its body hidden and its car body kinematic, on a road, with the match's wreck piece.
class CarBreakageTest : public GameTesting::CarTest {
 protected:
  void SetUp() override {
    StartScene();
    Ground();
    car = &AddCar("Opponent Car");
    car->Transform().SetPosition({0.0f, 0.0f, -12.0f});
    model = ChangeCar(*car, "Hauler");
    ASSERT_NE(model, nullptr);
    // Painted before the pieces are shown, because they take the paint that the model wears at
    // that moment.
    model->SetSkin(shop->FindSkin("Crimson"));
    car->Play();
    // The car may have left its start by the end of these steps, so the tests read the model's
    // position instead of assuming the one set above.
    Steps(30);
    pieces = model->carPieces.Get();
    ASSERT_NE(pieces, nullptr);
    broke = pieces->Broke.Connect([this] { ++brokenPieces; });
  }

  // The pieces are placed from the model first, then the body is hidden. A kinematic car is moved
  // by neither gravity nor forces, so it stays where its pieces were put.
  void BreakInPlace() {
    pieces->Show(*model);
    model->Body()->SetActive(false);
    car->rb->SetIsKinematic(true);
  }

  // A trap's volume at the point, as the traps tag theirs.
  Engine::SceneObject& Trap(glm::vec3 position, glm::vec3 size = {6.0f, 4.0f, 8.0f}) {
    auto& trap = Engine::SceneObject::Create("Saw");
    trap.SetTag(std::string(CarPieces::kTrapTag));
    trap.Transform().SetPosition(position);
    auto& box = trap.AddComponent<Engine::BoxCollider>();
    box.SetSize(size);
    // A trigger does not push bodies by contact, so the motion measured after a break comes from
    // the explosion and gravity, not from the box overlapping the pieces.
    box.SetIsTrigger(true);
    return trap;
  }

  Game::Car::CarFacade* car = nullptr;
  CarObject* model = nullptr;
  CarPieces* pieces = nullptr;
  int brokenPieces = 0;
  Engine::Connection broke;
};

TEST_F(CarBreakageTest, ThePiecesWaitHiddenAndShowInTheCarsPlaceWearingItsPaint) {
  EXPECT_FALSE(pieces->GameObject().ActiveSelf());
  for (const auto& piece : pieces->toRopePieces) EXPECT_FALSE(piece->ActiveSelf()) << "rope templates stay hidden";
  EXPECT_GT(pieces->ObjectsCount(), 4);

  BreakInPlace();
  EXPECT_TRUE(pieces->GameObject().ActiveSelf());
  // The pieces are a separate object with a pose of their own, so showing them has to move them to
  // where the car has got to.
  EXPECT_LT(glm::distance(pieces->Transform().Position(), model->Transform().Position()), 1e-4f);
  const auto& paint = model->MeshRenderers().front();
  Engine::MaterialPropertyBlock carPaint;
  paint->GetPropertyBlock(carPaint);
  for (auto* renderer : pieces->GameObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
    EXPECT_EQ(renderer->SharedMaterial(), paint->SharedMaterial());
    EXPECT_EQ(renderer->EffectiveColor("_Color").r, shop->FindSkin("Crimson")->mainColor.r);
  }
  // Kinematic pieces ignore gravity, which keeps the car's shape together until a trap arrives.
  for (const auto& piece : pieces->AllDynamicObjects()) EXPECT_TRUE(piece->IsKinematic());
  Steps(20);
  for (const auto& piece : pieces->AllDynamicObjects()) {
    EXPECT_EQ(piece->Velocity(), glm::vec3(0.0f)) << "nothing moves them until a trap comes";
  }
}

// The trap's volume meets the pieces' trigger: each piece turns dynamic and is pushed from the
// trap's centre by the explosion force, falling off over 10 m; the metal crashes for a second.
TEST_F(CarBreakageTest, ATrapBreaksThePiecesOnceWithTheExplosionForceFromItsCentre) {
  BreakInPlace();
  // Set off from the car's middle, so that the push has a clear direction. A piece with its centre
  // of mass exactly at this point would have none, and normalising a zero vector divides by zero.
  const glm::vec3 centre = model->Transform().Position() + glm::vec3(0.0f, 0.5f, -2.0f);
  std::vector<glm::vec3> before;
  // Taken before the trap exists, while the pieces still stand in the car's shape, because the
  // expected push depends on these distances.
  for (const auto& piece : pieces->AllDynamicObjects()) before.push_back(piece->WorldCenterOfMass());
  Trap(centre);
  Steps(1);  // the trigger meets the trap in this step; the push waits for the next
  ASSERT_EQ(brokenPieces, pieces->ObjectsCount());
  const float step = static_cast<float>(kStep);
  std::vector<glm::vec3> expected;
  for (std::size_t i = 0; i < pieces->AllDynamicObjects().size(); ++i) {
    auto& piece = *pieces->AllDynamicObjects()[i];
    EXPECT_FALSE(piece.IsKinematic());
    const glm::vec3 away = before[i] - centre;
    // The falloff is linear: a piece 2.5 m from the centre gets 1 - 2.5 / 10 = 0.75 of the force,
    // and one at 10 m or more gets none.
    const float falloff = std::max(0.0f, 1.0f - glm::length(away) / CarPieces::kExplosionRadius);
    // A force applied for a single step changes the velocity by force * step / mass, so heavier
    // pieces leave more slowly.
    expected.push_back(glm::normalize(away) * pieces->destructionExplosionForce * falloff * step / piece.Mass());
  }
  Steps(1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const glm::vec3 velocity = pieces->AllDynamicObjects()[i]->Velocity();
    // The pieces are dynamic by now, so one step of gravity comes on top of the push.
    const glm::vec3 gravity = Engine::Physics::Gravity() * step;
    EXPECT_LT(glm::distance(velocity, expected[i] + gravity), 0.35f) << i;
  }
  auto* crash = SoundsController::Instance()->FindSource(CarPieces::kMetalCrashSound);
  ASSERT_NE(crash, nullptr);
  EXPECT_TRUE(crash->IsPlayingAny());
  Steps(43);  // 0.9 s: four quarter-second crashes back to back
  EXPECT_TRUE(crash->IsPlayingAny());
  // Sixty steps of 0.02 s have passed since the trap came, 1.2 s in all, which is beyond the
  // second of crashing.
  Steps(15);
  EXPECT_FALSE(crash->IsPlayingAny());

  // A second trap finds the trigger off until the pieces are restored.
  Trap(pieces->Transform().Position(), {20.0f, 10.0f, 20.0f});
  Steps(5);
  // The second trap is large enough to reach scattered pieces, so an unchanged count means that
  // the trigger is off, not that the trap missed.
  EXPECT_EQ(brokenPieces, pieces->ObjectsCount());
}

TEST_F(CarBreakageTest, RestoreShrinksThePiecesAwayPutsThemBackAndHidesThemThenCompletes) {
  BreakInPlace();
  Trap(model->Transform().Position());
  // Time for the pieces to break and move, so that the restore has velocities and places to put
  // back.
  Steps(40);
  bool completed = false;
  pieces->Restore([&] { completed = true; });
  world_.StepFrames(1, 0.1);
  const auto& first = pieces->AllDynamicObjects().front();
  // The shrink takes a quarter of a second, and 0.1 / 0.25 = 0.4 of the scale has gone after the
  // first frame.
  EXPECT_NEAR(first->Transform().LocalScale().x, 0.6f, 1e-3f) << "a tenth of a second in: 1 - 0.4";
  EXPECT_FALSE(completed);
  // Now 0.3 s in, past the quarter second, so the callback has come and the pieces are hidden.
  world_.StepFrames(2, 0.1);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(pieces->GameObject().ActiveSelf());
  for (const auto& piece : pieces->AllDynamicObjects()) {
    // Full size, kinematic and at rest while hidden. Otherwise the next showing would start with
    // pieces shrunk to nothing or already falling.
    EXPECT_EQ(piece->Transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(piece->IsKinematic());
    EXPECT_EQ(piece->Velocity(), glm::vec3(0.0f));
  }

  // Shown and broken again: the trigger is back.
  brokenPieces = 0;
  // The trap from the first break still stands in the same place, so showing the pieces is enough
  // to break them again.
  BreakInPlace();
  Steps(2);
  EXPECT_EQ(brokenPieces, pieces->ObjectsCount());
}

TEST_F(CarBreakageTest, RestoringPiecesThatWereNeverShownCompletesAfterAQuarterSecondAndLeavesThemHidden) {
  int completed = 0;
  pieces->Restore([&] { ++completed; });
  // At 0.2 s the callback is still due, and the next frame brings it at 0.3 s. The wait is the
  // same with nothing to shrink, so a caller can rely on the callback in both cases.
  world_.StepFrames(2, 0.1);
  EXPECT_EQ(completed, 0);
  world_.StepFrames(1, 0.1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(pieces->GameObject().ActiveSelf());

  // The car's own restore puts its body back and its pieces away.
  BreakInPlace();
  car->Restore();
  // The body is back at once, while the pieces still need their quarter second before they are
  // hidden.
  EXPECT_TRUE(model->Body()->ActiveSelf());
  world_.StepFrames(3, 0.1);
  EXPECT_FALSE(pieces->GameObject().ActiveSelf());
}

TEST_F(CarBreakageTest, TheWreckPieceTakesTheRopeTemplatesPaintAndPoseAndTurnsDynamic) {
  auto& wreck = Game::Content::AddCarSinglePiece(Engine::SceneObject::Create("Match"));
  // The wreck is built with as many slots as the largest car needs, so one wreck can serve cars
  // with different numbers of rope pieces.
  ASSERT_EQ(wreck.SlotCount(), Game::Content::kLargestRopePieceCount);
  BreakInPlace();
  wreck.Set(*pieces, model->Body()->Transform().LocalScale(), *model);
  EXPECT_TRUE(wreck.GameObject().ActiveSelf());
  ASSERT_NE(wreck.Body(), nullptr);
  EXPECT_FALSE(wreck.Body()->IsKinematic());
  EXPECT_LT(glm::distance(wreck.Transform().Position(), pieces->Transform().Position()), 1e-4f);
  EXPECT_EQ(wreck.hook->LocalPosition(), pieces->hook->LocalPosition());
  // Called without the argument for inactive objects, so the list holds the slots in use, and its
  // size has to match this car's templates.
  auto slots = wreck.GameObject().GetComponentsInChildren<Engine::MeshRenderer>();
  ASSERT_EQ(slots.size(), pieces->toRopePieces.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    auto& source = *pieces->toRopePieces[i];
    auto* filter = slots[i]->GetComponent<Engine::MeshFilter>();
    EXPECT_EQ(filter->SharedMesh(), source.GetComponent<Engine::MeshFilter>()->SharedMesh());
    EXPECT_EQ(slots[i]->Transform().LocalPosition(), source.Transform().LocalPosition());
    EXPECT_EQ(slots[i]->EffectiveColor("_Color").r, shop->FindSkin("Crimson")->mainColor.r);
    // The slots are reused between cars, so each collider has to be resized to the mesh that its
    // slot now shows.
    EXPECT_EQ(slots[i]->GetComponent<Engine::BoxCollider>()->Size(), filter->SharedMesh()->GetBounds().Size());
  }
  Steps(5);
  EXPECT_LT(wreck.Body()->Velocity().y, 0.0f) << "dynamic: it falls until the rope holds it";

  wreck.Restore();
  // At 0.1 s the wreck is still shrinking and visible. At 0.3 s it is hidden, kinematic and
  // without velocity, ready for another Set.
  world_.StepFrames(1, 0.1);
  EXPECT_TRUE(wreck.GameObject().ActiveSelf());
  world_.StepFrames(2, 0.1);
  EXPECT_FALSE(wreck.GameObject().ActiveSelf());
  EXPECT_TRUE(wreck.Body()->IsKinematic());
  EXPECT_EQ(wreck.Body()->Velocity(), glm::vec3(0.0f));

  // Set again: whole, at the next wreck's place.
  wreck.Set(*pieces, glm::vec3(1.0f), *model);
  // The restore shrank the wreck, so Set has to write the scale it is given, or the next wreck
  // would appear at the shrunken size.
  EXPECT_EQ(wreck.Transform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(CarBreakageTest, ATemplateBeyondTheWrecksSlotsIsLeftOutWithAWarning) {
  auto& match = Engine::SceneObject::Create("Match");
  auto& wreck = Game::Content::AddCarSinglePiece(match);
  // A wreck built with fewer slots than the car has rope pieces.
  auto slots = wreck.GameObject().GetComponentsInChildren<Engine::MeshRenderer>(true);
  Engine::Destroy(slots.back()->GameObject());
  // The destruction has to take effect before the copy is made, or the copy would still have all
  // its slots.
  Steps(1);
  auto& smaller = Engine::Instantiate(wreck.GameObject());
  auto& piece = *smaller.GetComponent<CarSinglePiece>();
  EXPECT_EQ(piece.SlotCount(), Game::Content::kLargestRopePieceCount - 1);
  piece.Set(*pieces, glm::vec3(1.0f), *model);
  // This car has as many rope pieces as the largest one, so one template finds no slot. It is
  // dropped with a warning, and the remaining slots are still filled.
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, "rope pieces"));
  EXPECT_EQ(smaller.GetComponentsInChildren<Engine::MeshRenderer>().size(),
            static_cast<std::size_t>(Game::Content::kLargestRopePieceCount - 1));
}

// Each obstacle contact of the car plays one of its crash clips.
TEST_F(CarBreakageTest, EveryObstacleContactPlaysACrashClip) {
  auto* crashes = car->GameObject().GetComponentInChildren<Game::Car::CrashSounds>();
  ASSERT_NE(crashes, nullptr);
  EXPECT_EQ(crashes->clips.size(), 3u);
  auto* audio = crashes->GetComponent<Engine::AudioSource>();
  EXPECT_FALSE(audio->IsPlaying());
  auto& prop = Engine::SceneObject::Create("Barrel");
  // The layer alone makes the barrel an obstacle; the wall below keeps the default one.
  prop.SetLayer(car->collisionDetector->obstacleLayer);
  prop.Transform().SetPosition(car->Transform().Position() + glm::vec3(0.0f, 0.8f, 5.0f));
  prop.AddComponent<Engine::BoxCollider>();
  auto& wall = Engine::SceneObject::Create("Wall");
  wall.Transform().SetPosition(car->Transform().Position() + glm::vec3(0.0f, 0.8f, -6.0f));
  wall.AddComponent<Engine::BoxCollider>().SetSize({4.0f, 2.0f, 1.0f});

  // The wall comes first, while no clip has played yet. After the barrel, a clip still sounding
  // would hide whether the wall had started one.
  car->rb->SetVelocity({0.0f, 0.0f, -6.0f});
  Steps(40);
  EXPECT_FALSE(audio->IsPlaying()) << "a wall is no obstacle";
  car->rb->SetVelocity({0.0f, 0.0f, 8.0f});
  Steps(40);
  EXPECT_TRUE(audio->IsPlaying());
}

}  // namespace

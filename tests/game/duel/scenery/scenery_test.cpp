/*
 * Tests the scenery around a duel: particle triggers beyond the finish line, pooled traffic, crowd
 * sound, a drifting light colour, a scrolling texture, random meshes and platform filtering. The
 * fixtures build small scenes in code and often keep an object inactive while its components are
 * wired, because several of them act at the moment of activation. Level events reach the
 * components through the DuelTestLevel that the base fixture creates. Random choices are predicted
 * by seeding the generator, making the draws in the test and reseeding before the component draws,
 * which ties those tests to the component's order of draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/prefabs.h"
#include "game/duel/level/level_config.h"
#include "game/duel/map/map_chunk.h"
#include "game/duel/map/map_config.h"
#include "game/duel/map/map_object.h"
#include "game/duel/map/maps_loader.h"
#include "game/duel/scenery/barrel_light.h"
#include "game/duel/scenery/car_node.h"
#include "game/duel/scenery/highway_cars_simulation.h"
#include "game/duel/scenery/material_offset_animator.h"
#include "game/duel/scenery/mesh_randomizer.h"
#include "game/duel/scenery/node_move.h"
#include "game/duel/scenery/platform_activator.h"
#include "game/duel/scenery/special_stadium_ambient.h"
#include "game/duel/scenery/win_road_particles.h"
#include "game/duel/scenery/win_road_particles_spawner.h"
#include "game/duel/seams/game_screens.h"
#include "game/foundation/resources/resource_object_loader.h"
#include "game/foundation/sounds/sound_source_item.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/game/duel/traps/trap_test_support.h"

namespace {

using Engine::SceneObject;

// A layer index, not a mask; MakeSpawner shifts it into a mask for the spawner's GroundLayer.
constexpr int kGroundLayer = 9;
// Used as a plain index both for a trigger's PlayerLayer and for the car that should set it off.
constexpr int kCarBodyLayer = 20;

// The scenery tests share the trap fixture's sounds and haptic log.
class SceneryTest : public GameTesting::TrapTest {
 protected:
  GameTesting::DuelTestLevel& level = SceneObject::Create("Level").AddComponent<GameTesting::DuelTestLevel>();
};

// A road of two chunks (finish lines at z = 20 and z = 70) in a map slot; the ground is on the
// ground layer from z = -20 to 85, a ledge on another layer lies lower around z = 90, and beyond
// z = 95 there is nothing.
class WinRoadTest : public SceneryTest {
 protected:
  // The maps object, loader list and config declared at the end of the class are initialised
  // before this body runs, so it can use them.
  WinRoadTest() {
    // Registers a builder under a path instead of loading an asset. The same path has to appear in
    // the map config and in LoadRoad, or the road is not found.
    Engine::Prefabs::Register("Test/Maps/Road", [](SceneObject& root) {
      auto& map = root.AddComponent<Game::Level::MapObject>();
      for (int i = 0; i < 2; ++i) {
        auto& chunk = Child(root, "Chunk", {0.0f, 0.0f, 50.0f * static_cast<float>(i)}).AddComponent<Game::Level::MapChunk>();
        // The finish is placed relative to its chunk: 0 + 20 = 20 for the first and 50 + 20 = 70
        // for the second.
        chunk.finishLine = &Child(chunk.GameObject(), "Finish", {0.0f, 0.0f, 20.0f});
        // Chunks are listed in road order, so the last finish line is also the farthest one.
        map.chunks.emplace_back(&chunk);
      }
    });
    auto& ground = SceneObject::Create("Ground");
    ground.SetLayer(kGroundLayer);
    // The box is centred here: its top is at -1.5 + 0.5 = -1, and it runs from 32.5 - 52.5 = -20
    // to 32.5 + 52.5 = 85.
    ground.Transform().SetPosition({0.0f, -1.5f, 32.5f});
    ground.AddComponent<Engine::BoxCollider>().SetSize({20.0f, 1.0f, 105.0f});
    auto& ledge = SceneObject::Create("Ledge");
    // The top is at -2.5 + 0.5 = -2, one unit under the ground's, and the box covers z = 85 to 95.
    // It takes no ground layer, so a hit on it can be told from a hit on the ground.
    ledge.Transform().SetPosition({0.0f, -2.5f, 90.0f});
    ledge.AddComponent<Engine::BoxCollider>().SetSize({20.0f, 1.0f, 10.0f});

    auto& slot = Child(mapsObject, "Slot");
    maps.mapLoaders.emplace_back(&slot.AddComponent<Utils::ResourceObjectLoader>());
    config.opponents.resize(2);
    auto map = std::make_shared<Game::Gameplay::Level::Maps::MapConfig>();
    map->mapPath = "Test/Maps/Road";
    map->mapName = "Road";
    config.SetMapConfig(map);
  }

  // Builds one trigger at the container's origin. The particles do not play on awake, so a playing
  // system in a test means the trigger started it. The fixed random seed keeps their simulation
  // repeatable.
  WinRoadParticles& AddTrigger(SceneObject& container) {
    auto& trigger = Child(container, "Trigger");
    trigger.AddComponent<Engine::BoxCollider>().SetIsTrigger(true);
    trigger.GetComponent<Engine::BoxCollider>()->SetSize({4.0f, 2.0f, 1.0f});
    auto& particles = trigger.AddComponent<Engine::ParticleSystem>();
    particles.main.playOnAwake = false;
    particles.useAutoRandomSeed = false;
    auto& road = trigger.AddComponent<WinRoadParticles>();
    road.soundEffect = "WinChime";
    road.PlayerLayer = kCarBodyLayer;
    return road;
  }

  // The spawner, inactive until its parts are in place.
  WinRoadParticlesSpawner& MakeSpawner(int triggers) {
    auto& object = SceneObject::Create("WinRoad");
    object.SetActive(false);
    auto& container = Child(object, "Container");
    for (int i = 0; i < triggers; ++i) AddTrigger(container);
    auto& spawner = object.AddComponent<WinRoadParticlesSpawner>();
    spawner.winParticlesContainer = &container.Transform();
    spawner.startPos = {0.0f, 0.0f, 0.0f};
    spawner.gap = {0.0f, 0.0f, 10.0f};
    // This field is a bit mask, unlike PlayerLayer, which takes the index itself.
    spawner.GroundLayer = 1 << kGroundLayer;
    // Activation makes the spawner respond at once, without a frame step, so a test that wants the
    // triggers laid out must load the road and set the level's current config before calling
    // MakeSpawner.
    object.SetActive(true);
    return spawner;
  }

  // Loads the road through the map slot's loader, then steps four frames so that the map is in
  // place before the caller goes on.
  void LoadRoad() {
    maps.mapLoaders[0]->Load("Test/Maps/Road", [](SceneObject&) {}, nullptr);
    Steps(4);
  }

  // Declaration order matters here: maps adds its component to mapsObject, so mapsObject has to be
  // initialised first.
  SceneObject& mapsObject = SceneObject::Create("Maps");
  Game::Level::MapsLoader& maps = mapsObject.AddComponent<Game::Level::MapsLoader>();
  Game::Level::LevelConfig& config = SceneObject::Create("L1").AddComponent<Game::Level::LevelConfig>();
};

TEST_F(WinRoadTest, TheTriggersAreLaidFromTheLastFinishLineAndDroppedOntoTheGroundBelow) {
  LoadRoad();
  config.Load();
  level.currentConfig = &config;
  auto& spawner = MakeSpawner(4);
  auto& container = spawner.winParticlesContainer->GameObject();
  ASSERT_TRUE(container.ActiveSelf());
  EXPECT_EQ(spawner.winParticlesContainer->Position(), glm::vec3(0.0f, 0.0f, 70.0f));
  // Trigger i starts at z = 70 + 10 * i and keeps the container's height of 0 unless something
  // lies below it. At 90 the ground has already ended at 85, and at 100 the ledge has ended at 95.
  const glm::vec3 expected[] = {
      {0.0f, -1.0f, 70.0f},  // the ground
      {0.0f, -1.0f, 80.0f},
      {0.0f, -2.0f, 90.0f},  // past the ground: the ledge, on another layer
      {0.0f, 0.0f, 100.0f},  // nothing below: where it was put
  };
  auto triggers = container.GetComponentsInChildren<WinRoadParticles>();
  ASSERT_EQ(triggers.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(glm::distance(triggers[i]->Transform().Position(), expected[i]), 0.0f, 1e-3f) << i;
  }
}

TEST_F(WinRoadTest, WithNoLevelTheTriggersAreSwitchedOffAndWithoutItsMapNothingMoves) {
  config.Load();
  auto& spawner = MakeSpawner(1);
  auto& container = spawner.winParticlesContainer->GameObject();
  EXPECT_FALSE(container.ActiveSelf()) << "no current level";

  // Switched on by hand, so that the next call tests only the unloaded map and not the missing
  // level.
  container.SetActive(true);
  spawner.ConfigChanged(&config);
  EXPECT_EQ(spawner.winParticlesContainer->Position(), glm::vec3(0.0f)) << "its map is not loaded";

  LoadRoad();
  // The same config is announced again; only the loaded road differs from the direct call above,
  // so the move to z = 70 comes from the map being there.
  level.configChanged.Raise(config);
  EXPECT_EQ(spawner.winParticlesContainer->Position(), glm::vec3(0.0f, 0.0f, 70.0f)) << "laid out when a fight is ready";
}

TEST_F(WinRoadTest, APlayerCarPassingPlaysEachTriggerOnceUntilTheLevelRestores) {
  auto& container = SceneObject::Create("Container");
  auto& trigger = AddTrigger(container);
  auto& particles = *trigger.GameObject().GetComponent<Engine::ParticleSystem>();

  // Returns whether the chime was heard while the car was in the trigger.
  auto drive = [&](int layer) {
    auto& car = SceneObject::Create("Car");
    car.SetLayer(layer);
    // At 10 units a second and 0.02 s a frame the car covers 0.2 units a frame. It first touches
    // the trigger at z = -1, after 10 frames, and stands in its middle after 15, when the sound is
    // sampled. The next 45 frames carry it to z = 9, well clear of the trigger.
    car.Transform().SetPosition({0.0f, 0.0f, -3.0f});
    car.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(1.0f));
    auto& body = car.AddComponent<Engine::Rigidbody>();
    // Without gravity the car keeps the trigger's height for the whole drive, as there is no
    // ground in this test.
    body.SetUseGravity(false);
    body.SetVelocity({0.0f, 0.0f, 10.0f});
    Steps(15);
    const bool heard = SoundPlaying("WinChime");
    Steps(45);
    Engine::Destroy(car);
    // Destruction waits for the end of the frame, so this step removes the car before the next
    // drive begins.
    Steps(1);
    return heard;
  };

  EXPECT_FALSE(drive(8));
  EXPECT_FALSE(trigger.triggered) << "not the player's car body";
  EXPECT_TRUE(drive(kCarBodyLayer));
  EXPECT_TRUE(trigger.triggered);
  EXPECT_TRUE(particles.IsPlaying());
  EXPECT_EQ(Haptics().size(), 1u);
  drive(kCarBodyLayer);
  EXPECT_EQ(Haptics().size(), 1u) << "once per restore";

  // Restoring the level both rearms the trigger and stops its particles, so the next pass adds a
  // second haptic.
  level.restored.Raise();
  EXPECT_FALSE(trigger.triggered);
  EXPECT_FALSE(particles.IsPlaying());
  drive(kCarBodyLayer);
  EXPECT_EQ(Haptics().size(), 2u);
}

// Traffic from a pool of four cars under the pool's node.
class TrafficTest : public SceneryTest {
 protected:
  // Wires the pool node into the simulation while the traffic object is inactive. Once the
  // constructor has finished, the shared instance is set and its pool is initialised, which the
  // routes need before they can take cars.
  TrafficTest() {
    auto& traffic = SceneObject::Create("Traffic");
    traffic.SetActive(false);
    auto& poolNode = Child(traffic, "Pool");
    Child(poolNode, "Car").AddComponent<Game::Gameplay::CarNode>();
    simulation = &traffic.AddComponent<Game::Gameplay::HighwayCarsSimulation>();
    simulation->poolTransform = &poolNode.Transform();
    traffic.SetActive(true);
  }

  // Returns the route inactive, so a test can either call StartMove itself or activate the object
  // and let the runs follow one another. Equal shortest and longest durations fix a run at 1 s,
  // which makes frame counts predictable.
  Game::Gameplay::NodeMove& MakeRoute(float delay) {
    auto& route = SceneObject::Create("Route");
    route.SetActive(false);
    auto& move = route.AddComponent<Game::Gameplay::NodeMove>();
    move.startPoint = &Child(route, "Start", {-100.0f, 0.0f, 0.0f}).Transform();
    move.endPoint = &Child(route, "End", {100.0f, 0.0f, 0.0f}).Transform();
    move.mover = &Child(route, "Mover").Transform();
    move.startDelay = delay;
    move.minDuration = 1.0f;
    move.maxDuration = 1.0f;
    return move;
  }

  Game::Gameplay::HighwayCarsSimulation* simulation = nullptr;
};

TEST_F(TrafficTest, ARunCarriesOneToFourCarsSpacedAlongTheirForwardAxis) {
  auto& move = MakeRoute(0.0f);
  ASSERT_EQ(Game::Gameplay::HighwayCarsSimulation::Instance(), simulation);
  ASSERT_TRUE(simulation->pool.IsInited());
  for (int seed = 1; seed <= 12; ++seed) {
    Engine::Random::InitState(seed);
    // The upper bound is exclusive, so the count is 1 to 4.
    const int count = Engine::Random::Range(1, 5);
    std::vector<float> offsets;
    // Indices are centred on zero: four cars use -2, -1, 0 and 1, three use -1, 0 and 1. With
    // draws of 50, 60, 70 and 80, four cars stand at -100, -60, 0 and 80. The car at index 0 still
    // uses up a draw, which keeps the sequence in step.
    for (int i = -(count / 2); i < count - count / 2; ++i) offsets.push_back(static_cast<float>(i * Engine::Random::Range(40, 100)));

    // Empties the mover of the previous seed's cars. It comes before the reseeding, so nothing it
    // does can shift the draws of the new run.
    move.ReturnAllCarsToPool();
    Engine::Random::InitState(seed);
    // Must draw the count first and then one spacing per car, as above; an extra or reordered draw
    // would make the expected offsets wrong.
    move.StartMove();
    ASSERT_EQ(move.CarriedCount(), static_cast<std::size_t>(count)) << seed;
    // The route was never activated, so the search has to include inactive objects.
    auto cars = move.mover->GameObject().GetComponentsInChildren<Game::Gameplay::CarNode>(true);
    ASSERT_EQ(cars.size(), offsets.size());
    for (std::size_t i = 0; i < cars.size(); ++i) {
      EXPECT_EQ(cars[i]->Transform().LocalPosition(), glm::vec3(0.0f, 0.0f, offsets[i])) << seed << " car " << i;
    }
  }
}

TEST_F(TrafficTest, TheFirstTwoRunsWaitTheStartDelayAndLaterRunsFollowAtOnce) {
  auto& move = MakeRoute(0.5f);
  std::vector<int> startFrames;
  int frame = 0;
  float lastX = 0.0f;
  move.GameObject().SetActive(true);
  // Runs should begin near frames 0, 75, 150 and 200, so 250 frames are enough to see four starts.
  for (; frame < 250; ++frame) {
    Steps(1);
    // The mover travels from x = -100 to 100, so within a run x does not fall, and a drop marks a
    // restart. It is put back before the delay, not after it, so each interval counts the wait and
    // the move together.
    const float x = move.mover->Position().x;
    // A new run puts the mover back at the start.
    if (frame == 0 || x < lastX - 1.0f) startFrames.push_back(frame);
    lastX = x;
  }
  ASSERT_GE(startFrames.size(), 4u);
  const int first = startFrames[1] - startFrames[0];
  const int second = startFrames[2] - startFrames[1];
  const int third = startFrames[3] - startFrames[2];
  EXPECT_NEAR(first, 75, 2) << "0.5 s waited, 1 s moved";
  EXPECT_NEAR(second, 75, 2) << "the second run waits too";
  EXPECT_NEAR(third, 50, 2) << "later runs start at once";
  EXPECT_LE(move.CarriedCount(), 4u);
  EXPECT_GE(move.CarriedCount(), 1u);

}

TEST_F(TrafficTest, DestroyingTheRouteStopsItsMove) {
  auto& move = MakeRoute(0.0f);
  // The mover stands outside the route, so it outlives the route and its position can still be
  // read after the destruction.
  auto& mover = SceneObject::Create("Separate mover");
  move.mover = &mover.Transform();
  move.GameObject().SetActive(true);
  Seconds(0.3);
  EXPECT_GT(mover.Transform().Position().x, -100.0f);
  // Gone at the end of the frame.
  Engine::Destroy(move.GameObject());
  Steps(1);
  // Read after the frame that removes the route, so movement within that last frame does not count
  // as a failure.
  const float x = mover.Transform().Position().x;
  Seconds(0.3);
  EXPECT_EQ(mover.Transform().Position().x, x);
}

TEST_F(SceneryTest, TheStadiumCrowdSwellsWhenShownAndFallsSilentWhenThePlayerReachesTheTop) {
  auto& stadium = SceneObject::Create("Stadium");
  stadium.SetActive(false);
  auto& voice = Child(stadium, "Crowd");
  auto& audio = voice.AddComponent<Engine::AudioSource>();
  audio.SetClip(Engine::AudioClip::Load("Sounds/Crowd"));
  // Starting from silence means that any volume heard later comes from the fade.
  audio.SetVolume(0.0f);
  auto& crowd = voice.AddComponent<SoundSourceItem>();
  crowd.SetLoop(true);
  auto& ambient = stadium.AddComponent<SpecialStadiumAmbient>();
  ambient.source = &crowd;
  ambient.fadeInDuration = 1.0f;
  ambient.fadeOutDuration = 0.5f;
  stadium.SetActive(true);
  // The tween library's default easing (out quad): three quarters up at half time.
  Seconds(0.5);
  // Out quad at half time gives 1 - (1 - 0.5)^2 = 0.75, where a linear fade would give 0.5.
  EXPECT_NEAR(crowd.Volume(), 0.75f, 0.03f);
  Seconds(0.6);
  EXPECT_NEAR(crowd.Volume(), 1.0f, 1e-3f);

  Game::ScreenSignals::OnPlayerReachedTop.Raise();
  Seconds(0.6);
  EXPECT_FALSE(crowd.GameObject().GetComponent<Engine::AudioSource>()->IsPlaying());

  // Enabling the object again must start a new fade-in, even though the crowd had been silenced.
  stadium.SetActive(false);
  stadium.SetActive(true);
  Seconds(1.1);
  EXPECT_NEAR(crowd.Volume(), 1.0f, 1e-3f);
  // The signal is global and outlives the stadium, so a subscription left behind would carry over
  // into later tests.
  stadium.SetActive(false);
  Game::ScreenSignals::OnPlayerReachedTop.Raise();
  EXPECT_TRUE(Game::ScreenSignals::OnPlayerReachedTop.Empty()) << "the subscription goes with the disable";
}

TEST_F(SceneryTest, ABarrelLightDriftsTowardsADrawnPointOfItsGradient) {
  auto material = std::make_shared<Engine::Material>();
  material->SetMainColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  auto& barrel = SceneObject::Create("Barrel");
  barrel.SetActive(false);
  auto& light = barrel.AddComponent<BarrelLight>();
  light.mat = material;
  // Black at 0 and white at 1 make the red channel equal to the drawn position, so the draw can be
  // compared with the colour directly.
  light.color.SetKeys({{Engine::Color(0.0f, 0.0f, 0.0f, 1.0f), 0.0f}, {Engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 1.0f}},
                      {{1.0f, 0.0f}, {1.0f, 1.0f}});
  light.changeStep = 0.45f;
  barrel.SetActive(true);

  Engine::Random::InitState(4);
  // The first draw after seeding; reseeding below lets the light make the same one.
  const float target = Engine::Random::Value();
  Engine::Random::InitState(4);
  // Frames of 0.1 s: the timer passes the step on the fifth.
  world_.StepFrames(5, 0.1);
  EXPECT_NEAR(material->GetMainColor().r, 0.0f, 1e-4f) << "the drift starts from the colour it had";
  world_.StepFrames(2, 0.1);
  // Two frames into the drift, 0.2 s of the 0.45 s step have passed, so the colour has covered
  // that share of the way from black.
  EXPECT_NEAR(material->GetMainColor().r, target * 0.2f / 0.45f, 1e-3f);
  world_.StepFrames(2, 0.1);
  EXPECT_NEAR(material->GetMainColor().r, target * 0.4f / 0.45f, 1e-3f);
  // The drift is at 0.4 / 0.45 of its way, about 89%. The next frame passes the step, and the new
  // drift begins from this colour without first jumping to the full target.
  const float reached = material->GetMainColor().r;
  world_.StepFrames(1, 0.1);
  EXPECT_NEAR(material->GetMainColor().r, reached, 1e-4f) << "the next drift starts where this one stood";
}

TEST_F(SceneryTest, ATextureScrollWrapsKeepingTheSignOfItsTravel) {
  auto material = std::make_shared<Engine::Material>();
  auto& road = SceneObject::Create("Road").AddComponent<MaterialOffsetAnimator>();
  road.mat = material;
  road.speed = {0.75f, -0.5f};
  world_.StepFrames(10, 0.1);
  EXPECT_NEAR(material->MainTextureOffset().x, 0.75f, 1e-4f);
  EXPECT_NEAR(material->MainTextureOffset().y, -0.5f, 1e-4f);
  // After 2 s the travel is 1.5 and -1.0, which wraps to 0.5 and 0.
  world_.StepFrames(10, 0.1);
  EXPECT_NEAR(material->MainTextureOffset().x, 0.5f, 1e-4f);
  EXPECT_NEAR(std::fabs(material->MainTextureOffset().y), 0.0f, 1e-4f);
  world_.StepFrames(3, 0.1);
  EXPECT_NEAR(material->MainTextureOffset().x, 0.725f, 1e-4f);
  // Another 0.3 s at -0.5 gives -0.15. Wrapping into the range 0 to 1 would give 0.85 instead, so
  // this checks that the sign is kept.
  EXPECT_NEAR(material->MainTextureOffset().y, -0.15f, 1e-4f);
}

TEST_F(SceneryTest, AMeshVariantIsDrawnAtCreationAndNoVariantsKeepTheMesh) {
  std::vector<std::shared_ptr<Engine::Mesh>> variants{Engine::Mesh::CreateBox(), Engine::Mesh::CreatePlane(),
                                                       Engine::Mesh::CreateCylinder()};
  for (int seed : {1, 2, 3, 4}) {
    Engine::Random::InitState(seed);
    const auto expected = variants[static_cast<std::size_t>(Engine::Random::Range(0, 3))];
    Engine::Random::InitState(seed);
    auto& rock = SceneObject::Create("Rock");
    // Kept inactive until the filter and the variants are both there, because the mesh is drawn on
    // activation and is checked without stepping a frame.
    rock.SetActive(false);
    rock.AddComponent<Engine::MeshFilter>();
    rock.AddComponent<MeshRandomizer>().meshes = variants;
    rock.SetActive(true);
    EXPECT_EQ(rock.GetComponent<Engine::MeshFilter>()->SharedMesh(), expected) << seed;
  }
  auto original = Engine::Mesh::CreateBox();
  // This object is active from the start, and its randomizer has an empty list, which must leave
  // the filter's mesh as it was.
  auto& plain = SceneObject::Create("Plain");
  plain.AddComponent<Engine::MeshFilter>().SetSharedMesh(original);
  plain.AddComponent<MeshRandomizer>();
  EXPECT_EQ(plain.GetComponent<Engine::MeshFilter>()->SharedMesh(), original);
}

TEST_F(SceneryTest, APlatformFilterKeepsItsObjectOnlyWhereTheGamesPlatformIsAllowed) {
  const struct {
    bool android;
    bool iOS;
    // The expected result follows the Android flag alone, so the game's platform counts as Android
    // in this test.
    bool kept;
  } cases[] = {{true, true, true}, {true, false, true}, {false, true, false}};
  for (const auto& c : cases) {
    auto& object = SceneObject::Create("Filtered");
    auto& filter = object.AddComponent<PlatformActivator>();
    filter.Android = c.android;
    filter.iOS = c.iOS;
    // The reference turns empty once its object is destroyed, whereas the plain reference above
    // would dangle. Two frames leave time for the filter to act and for the destruction at the end
    // of the frame.
    Engine::Ref<SceneObject> ref(&object);
    Steps(2);
    EXPECT_EQ(static_cast<bool>(ref), c.kept) << c.android << c.iOS;
  }
}

}  // namespace

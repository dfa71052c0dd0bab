/*
 * Registers a builder for the finish line and one for each entry of kMaps, all keyed by prefab
 * name. A map is built from data: BuildMap turns the look's colours into materials with
 * MakePaints, lays the chunks with BuildChunk, then adds the bonus road, the land and the scenery
 * of the look's Style. The results are handed on through pointers: chunks go into
 * MapObject::chunks with their finish marker, road variants and trap settings, and the end point
 * goes into endDistancePoint. Positions along z follow from kChunkLength and the chunk count, so
 * scenery stretches with the road.
 */
#include "game/content/map_prefabs.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_object.h"
#include "game/content/prefab_parts.h"
#include "game/duel/map/map_chunk.h"
#include "game/duel/map/map_object.h"
#include "game/duel/map/obstacle.h"
#include "game/duel/map/obstacle_group.h"
#include "game/duel/scenery/barrel_light.h"
#include "game/duel/scenery/car_node.h"
#include "game/duel/scenery/highway_cars_simulation.h"
#include "game/duel/scenery/material_offset_animator.h"
#include "game/duel/scenery/mesh_randomizer.h"
#include "game/duel/scenery/node_move.h"
#include "game/duel/scenery/platform_activator.h"
#include "game/duel/scenery/special_stadium_ambient.h"
#include "game/duel/traps/trap_load_setting.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/foundation/sounds/sound_source_item.h"

// A map is a straight road along +z: one chunk per fight, each kChunkLength long with its finish
// line in the middle, then the bonus road up to the end point. The road is 10 wide and its surface
// is at y = 0; the land on both sides is a little lower.
namespace Game::Content {

namespace {

using namespace Parts;
using Engine::SceneObject;

constexpr float kChunkLength = 60.0f;
constexpr float kFinishZ = kChunkLength / 2.0f;
constexpr float kRoadWidth = 10.0f;
// The hole under a trap that needs one: 6 along z, centred on the finish line.
constexpr float kHoleLength = 6.0f;
// Distance from the last chunk's end to the end point. The slab itself runs 40 further, so there
// is still road beyond the arch.
constexpr float kBonusLength = 140.0f;
// The end point of the bonus road stands this high over it: the match also ends a won fight when
// the winner is higher than the point, so a point on the road would end it in the first step after
// the line, before the loser is even trapped. Above the match's far-away height (30), so a winner
// thrown off the road is filmed from afar before the match ends.
constexpr float kBonusEndHeight = 40.0f;

// Picks the scenery function in BuildMap. A new value without a case there gives a map with road
// and land but no scenery.
enum class Style { Quarry, Harbor, Desert, Stadium };

// Filled by position in kMaps, so the order of the fields is part of the table's format: swapping
// two colours here would silently repaint every map.
struct MapLook {
  const char* name;
  Style style;
  int chunks;
  Engine::Color road;
  Engine::Color line;
  Engine::Color land;
  Engine::Color side;
  Engine::Color accent;
  Engine::Color obstacle;
  // The trap kinds each chunk may draw, in chunk order.
  std::vector<std::vector<const char*>> traps;
};

// The name is the last part of the prefab key and the prefix of the map's material names. The trap
// names are resource names too, completed by TrapSetting. These entries must outlive the
// registered builders, which refer to them.
const MapLook kMaps[] = {
    {"Quarry", Style::Quarry, 4, {0.42f, 0.38f, 0.34f}, {0.95f, 0.85f, 0.35f}, {0.72f, 0.58f, 0.38f},
     {0.55f, 0.48f, 0.42f}, {0.9f, 0.6f, 0.1f}, {1.0f, 0.45f, 0.05f},
     {{"Catapult", "Pipe", "Tnt"}, {"Harvester", "Pendulum", "SpikesHole"}, {"Cannon", "Ball", "LavaHole"},
      {"Train", "Container", "Saw"}}},
    {"Harbor", Style::Harbor, 5, {0.22f, 0.23f, 0.26f}, {0.95f, 0.95f, 0.95f}, {0.6f, 0.62f, 0.64f},
     {0.2f, 0.45f, 0.7f}, {0.85f, 0.2f, 0.15f}, {0.55f, 0.38f, 0.2f},
     {{"Container", "Bridge", "Truck"}, {"SawHole", "Cannon", "Pipe"}, {"Bridge", "SpikesWalls", "Kamikaze"},
      {"Truck", "Tnt", "Chimney"}, {"Saw", "Container", "SawHole"}}},
    {"Desert", Style::Desert, 5, {0.78f, 0.66f, 0.45f}, {0.55f, 0.35f, 0.2f}, {0.93f, 0.8f, 0.55f},
     {0.3f, 0.55f, 0.25f}, {0.7f, 0.3f, 0.15f}, {0.35f, 0.35f, 0.38f},
     {{"Kamikaze", "LavaHole", "Chimney"}, {"Train", "SpikesHole", "Ball"}, {"Harvester", "Catapult", "SpikesWalls"},
      {"Pendulum", "Truck", "Tnt"}, {"LavaHole", "Kamikaze", "Train"}}},
    {"Stadium", Style::Stadium, 1, {0.25f, 0.5f, 0.25f}, {0.95f, 0.95f, 0.95f}, {0.2f, 0.35f, 0.2f},
     {0.3f, 0.3f, 0.45f}, {0.95f, 0.8f, 0.2f}, {0.9f, 0.9f, 0.9f},
     {{"SpikesWalls", "Saw", "Ball", "Cannon"}}},
};

// One material per role, shared by the parts of a map that play that role, so changing one at run
// time recolours them all.
struct Paints {
  std::shared_ptr<Engine::Material> road, line, land, side, accent, obstacle, dark, light;
};

// The initialiser follows the member order of Paints. The dark and light paints have the same
// colours on every map; the other six come from the look.
Paints MakePaints(const MapLook& look) {
  const std::string name = look.name;
  return {Paint(name + "Road", look.road),         Paint(name + "Line", look.line),
          Paint(name + "Land", look.land),         Paint(name + "Side", look.side),
          Paint(name + "Accent", look.accent),     Paint(name + "Obstacle", look.obstacle),
          Paint(name + "Dark", {0.15f, 0.15f, 0.17f}), Paint(name + "Light", {1.0f, 0.95f, 0.8f})};
}

// Takes the two ends rather than a centre. The slab is 1 thick and centred at y = -0.5, which puts
// its top at 0; along z, 33 to 60 gives a length of 27 centred at 46.5.
SceneObject& RoadSlab(SceneObject& parent, const std::string& name, float fromZ, float toZ, const Paints& paint) {
  const float length = toZ - fromZ;
  return Block(parent, name, {kRoadWidth, 1.0f, length}, paint.road, {0.0f, -0.5f, fromZ + length / 2.0f}, kGroundLayer);
}

// A prop that pays when a car knocks it: at rest (kinematic) until hit, on the obstacle layer.
Obstacles::Obstacle& Prop(SceneObject& parent, const std::string& name, glm::vec3 size,
                          const std::shared_ptr<Engine::Material>& paint, glm::vec3 position, float mass) {
  auto& body = Loose(parent, name, size, paint, position, mass, false);
  body.GameObject().SetLayer(kObstacleLayer);
  auto& obstacle = body.GameObject().AddComponent<Obstacles::Obstacle>();
  obstacle.isKinematicOnStart = true;
  return obstacle;
}

// Crates that fall together when a car body drives into them.
void CrateStack(SceneObject& parent, glm::vec3 position, const Paints& paint) {
  // The crates stand inside the trigger box from the start, so the two layers must ignore each
  // other or the stack's own crates would touch its trigger. The setting is global to the physics,
  // and repeating it per stack changes nothing.
  Engine::Physics::IgnoreLayerCollision(kObstacleLayer, kObstacleTriggerLayer);
  auto& group = Node(parent, "CrateStack", position);
  group.SetLayer(kObstacleTriggerLayer);
  auto& trigger = group.AddComponent<Engine::BoxCollider>();
  // Raised by half its height, the box covers y from 0 to 3, and in width and depth it reaches
  // past the crates, so a car meets the trigger before it meets a crate.
  trigger.SetSize({4.0f, 3.0f, 3.0f});
  trigger.SetCenter({0.0f, 1.5f, 0.0f});
  trigger.SetIsTrigger(true);
  // Two crates below, one on top. The lower pair leaves a gap from x = -0.3 to 0.3, and the upper
  // crate spans -0.5 to 0.5, so it rests on 0.2 of each.
  const glm::vec3 places[] = {{-0.8f, 0.5f, 0.0f}, {0.8f, 0.5f, 0.0f}, {0.0f, 1.5f, 0.0f}};
  for (const auto& place : places) Prop(group, "Crate", glm::vec3(1.0f), paint.obstacle, place, 15.0f);
  group.AddComponent<Obstacles::ObstacleGroup>();
}

std::shared_ptr<Trap::TrapLoadSetting> TrapSetting(const char* kind) {
  return Trap::TrapLoadSetting::Load(std::string("Traps/Settings/") + kind);
}

// Everything in a chunk is placed relative to its start, and the chunk object alone carries the
// offset: chunk 2 stands at z = 120, so its finish is at 150. Both forms of the road are built
// here, the whole slab and the one with a hole, and the chunk keeps them in separate lists so that
// one can replace the other.
void BuildChunk(SceneObject& root, Level::MapObject& map, const MapLook& look, int index, const Paints& paint) {
  auto& chunkObject = Node(root, "Chunk" + std::to_string(index), {0.0f, 0.0f, kChunkLength * static_cast<float>(index)});
  auto& chunk = chunkObject.AddComponent<Level::MapChunk>();
  auto& full = RoadSlab(chunkObject, "FullRoad", 0.0f, kChunkLength, paint);
  chunk.fullRoadObjects = {&full};
  auto& holed = Node(chunkObject, "RoadWithHole");
  RoadSlab(holed, "Before", 0.0f, kFinishZ - kHoleLength / 2.0f, paint);
  RoadSlab(holed, "After", kFinishZ + kHoleLength / 2.0f, kChunkLength, paint);
  // The pit's walls, so a wreck stays in it.
  for (float x : {-kRoadWidth / 2.0f - 0.25f, kRoadWidth / 2.0f + 0.25f}) {
    // The walls stand just outside the road, from x = 5 to 5.5 on the right, and go down from the
    // surface to y = -6.
    Block(holed, "PitWall", {0.5f, 6.0f, kHoleLength}, paint.dark, {x, -3.0f, kFinishZ}, kGroundLayer);
  }
  // A chunk starts with the whole road. The two forms overlap outside the hole, so exactly one
  // should be active; with both on, the full slab would cover the hole.
  holed.SetActive(false);
  chunk.roadWithHoleObjects = {&holed};
  auto& finish = Node(chunkObject, "FinishMarker", {0.0f, 0.0f, kFinishZ});
  Shape(finish, "Stripe", Engine::Mesh::CreateBox({kRoadWidth, 0.04f, 0.8f}), paint.line, {0.0f, 0.02f, 0.0f});
  for (float x : {-kRoadWidth / 2.0f - 0.4f, kRoadWidth / 2.0f + 0.4f}) {
    Shape(finish, "Flag", Engine::Mesh::CreateBox({0.2f, 3.0f, 0.2f}), paint.accent, {x, 1.5f, 0.0f});
  }
  // The stripe and flags are children of this marker, so they stay with the position that the
  // chunk reports as its finish.
  chunk.finishLine = &finish;
  // Lane marks.
  for (float z = 4.0f; z < kChunkLength; z += 8.0f) {
    // The marks belong to the chunk and not to either form of the road, so one over the hole would
    // hang in the air when the road opens. Of 4, 12, 20 and so on to 52, just 28 is dropped; 36 is
    // exactly 6 away and stays, its near end at 34.5 being clear of the hole.
    if (std::abs(z - kFinishZ) < kHoleLength) continue;
    Shape(chunkObject, "Mark", Engine::Mesh::CreateBox({0.25f, 0.03f, 3.0f}), paint.line, {0.0f, 0.015f, z});
  }
  // The remainder lets a map have more chunks than trap lists, starting again from the first list.
  // At least one list is required, since a remainder by zero is undefined.
  for (const char* kind : look.traps[static_cast<std::size_t>(index) % look.traps.size()]) {
    chunk.traps.push_back(TrapSetting(kind));
  }
  // Props the winner meets on the way to the next fight.
  Prop(chunkObject, "Cone", {0.6f, 0.9f, 0.6f}, paint.obstacle, {-2.0f, 0.45f, kFinishZ + 16.0f}, 4.0f);
  Prop(chunkObject, "Cone", {0.6f, 0.9f, 0.6f}, paint.obstacle, {2.0f, 0.45f, kFinishZ + 18.0f}, 4.0f);
  CrateStack(chunkObject, {0.0f, 0.0f, kFinishZ + 24.0f}, paint);
  // Added in index order, so the list runs along the road from the first fight to the last.
  map.chunks.emplace_back(&chunk);
}

// Two slabs, one per side, that begin at the road's edge: each is 120 wide and centred at 65, so
// it covers 5 to 125. The tops are at y = -0.05, and the ends reach 100 past the start and 100
// past the end point.
void Land(SceneObject& root, float length, const Paints& paint) {
  for (float sign : {-1.0f, 1.0f}) {
    Block(root, "Land", {120.0f, 1.0f, length + 200.0f}, paint.land,
          {sign * (kRoadWidth / 2.0f + 60.0f), -0.55f, length / 2.0f}, kGroundLayer);
  }
}

void QuarryScenery(SceneObject& root, float length, const Paints& paint) {
  auto variants = std::vector<std::shared_ptr<Engine::Mesh>>{Engine::Mesh::CreateBox({3.0f, 2.0f, 3.0f}),
                                                            Engine::Mesh::CreateCylinder(7, 1.8f, 2.5f),
                                                            Engine::Mesh::CreateBox({2.0f, 3.5f, 2.0f})};
  int n = 0;
  // The distance from the road cycles through 9, 12 and 15, so the rocks do not form a straight
  // row. Each one starts with the first mesh and carries the full list for its randomizer.
  for (float z = -10.0f; z < length + 40.0f; z += 14.0f, ++n) {
    for (float sign : {-1.0f, 1.0f}) {
      auto& rock = Shape(root, "Rock", variants[0], paint.side, {sign * (9.0f + static_cast<float>(n % 3) * 3.0f), 0.8f, z});
      rock.AddComponent<MeshRandomizer>().meshes = variants;
    }
  }
  // Terraced walls of the pit.
  for (int step = 0; step < 3; ++step) {
    for (float sign : {-1.0f, 1.0f}) {
      // Each step is 8 further out and 4 higher than the last: centres at x = 28, 36 and 44, tops
      // at 4, 8 and 12.
      Shape(root, "Terrace", Engine::Mesh::CreateBox({6.0f, 4.0f, length + 200.0f}), paint.side,
            {sign * (28.0f + 8.0f * static_cast<float>(step)), 2.0f + 4.0f * static_cast<float>(step), length / 2.0f});
    }
  }
  auto& digger = Node(root, "Excavator", {-16.0f, 0.0f, 40.0f});
  Shape(digger, "Cab", Engine::Mesh::CreateBox({4.0f, 3.0f, 5.0f}), paint.accent, {0.0f, 1.5f, 0.0f});
  Shape(digger, "Arm", Engine::Mesh::CreateBox({0.8f, 0.8f, 7.0f}), paint.accent, {0.0f, 3.5f, 4.0f});
}

void HarborScenery(SceneObject& root, float length, const Paints& paint) {
  const Engine::Color containers[] = {{0.8f, 0.2f, 0.15f}, {0.15f, 0.45f, 0.75f}, {0.2f, 0.6f, 0.3f}, {0.9f, 0.6f, 0.1f}};
  int n = 0;
  for (float z = 0.0f; z < length + 40.0f; z += 12.0f, ++n) {
    // Stacks of one, two and three containers in turn. Adding the level to the colour index keeps
    // touching containers different: the sixth stack (n = 5) has three, with colours 1, 2 and 3.
    const int height = 1 + n % 3;
    for (int level = 0; level < height; ++level) {
      auto color = Paint("HarborContainer", containers[static_cast<std::size_t>((n + level) % 4)]);
      Shape(root, "ContainerStack", Engine::Mesh::CreateBox({6.0f, 2.6f, 2.6f}), color,
            {-12.0f, 1.3f + 2.6f * static_cast<float>(level), z});
    }
  }
  for (float z = 20.0f; z < length; z += 80.0f) {
    auto& crane = Node(root, "Crane", {-22.0f, 0.0f, z});
    Shape(crane, "Tower", Engine::Mesh::CreateBox({1.5f, 22.0f, 1.5f}), paint.accent, {0.0f, 11.0f, 0.0f});
    // The boom is off centre, from 4 behind the tower to 20 in front of it. With the tower at x =
    // -22 it ends at -2, above the left half of the road at a height of about 21.
    Shape(crane, "Boom", Engine::Mesh::CreateBox({24.0f, 1.2f, 1.2f}), paint.accent, {8.0f, 21.0f, 0.0f});
  }
  // The quay and the water, whose texture drifts.
  auto water = Paint("HarborWater", {0.1f, 0.3f, 0.5f});
  auto& sea = Shape(root, "Water", Engine::Mesh::CreatePlane(1.0f, 1), water, {70.0f, -0.4f, length / 2.0f});
  sea.Transform().SetLocalScale({110.0f, 1.0f, length + 200.0f});
  auto& drift = sea.AddComponent<MaterialOffsetAnimator>();
  // The same material that the water is drawn with; an animator given a different one would leave
  // the sea still.
  drift.mat = water;
  drift.speed = {0.02f, 0.05f};
  // Fire barrels on the quay, flickering.
  Engine::Gradient flame;
  // Colour keys first, alpha keys second. Both alphas are 1, so the flicker moves between deep
  // orange and yellow without fading out.
  flame.SetKeys({{{1.0f, 0.3f, 0.0f}, 0.0f}, {{1.0f, 0.8f, 0.2f}, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
  for (float z = 10.0f; z < length; z += 45.0f) {
    auto glow = Paint("BarrelFire", {1.0f, 0.5f, 0.1f});
    Shape(root, "Barrel", Engine::Mesh::CreateCylinder(10, 0.5f, 1.2f), paint.dark, {8.0f, 0.6f, z});
    // Slightly narrower than the barrel and standing from 1.15 to 1.35, so it shows above the rim
    // at 1.2. Its material also goes to the light component, which ties the flicker to this shape.
    auto& fire = Shape(root, "BarrelGlow", Engine::Mesh::CreateCylinder(10, 0.45f, 0.2f), glow, {8.0f, 1.25f, z});
    auto& light = fire.AddComponent<BarrelLight>();
    light.mat = glow;
    light.color = flame;
  }
}

void DesertScenery(SceneObject& root, float length, const Paints& paint) {
  int n = 0;
  for (float z = -5.0f; z < length + 40.0f; z += 11.0f, ++n) {
    // Sides alternate while the distance cycles through four values, so the two sides differ: the
    // left gets 8 and 13, the right 10.5 and 15.5.
    const float sign = n % 2 == 0 ? -1.0f : 1.0f;
    auto& cactus = Node(root, "Cactus", {sign * (8.0f + static_cast<float>(n % 4) * 2.5f), 0.0f, z});
    Shape(cactus, "Stem", Engine::Mesh::CreateCylinder(8, 0.45f, 4.0f), paint.side, {0.0f, 2.0f, 0.0f});
    Shape(cactus, "Arm", Engine::Mesh::CreateCylinder(8, 0.3f, 1.6f), paint.side, {0.7f, 2.6f, 0.0f});
  }
  for (float z = 30.0f; z < length; z += 70.0f) {
    auto& dune = Shape(root, "Dune", Engine::Mesh::CreateCylinder(12, 10.0f, 3.0f), paint.land, {26.0f, 0.0f, z});
    dune.Transform().SetLocalScale({1.0f, 1.0f, 1.6f});
  }
  // Old signs that the game's platform keeps.
  auto& sign = Shape(root, "Sign", Engine::Mesh::CreateBox({3.0f, 1.5f, 0.2f}), paint.accent, {7.5f, 2.5f, 12.0f});
  sign.AddComponent<PlatformActivator>();

  // A highway beside the road, with traffic from a pool.
  Shape(root, "Highway", Engine::Mesh::CreateBox({12.0f, 0.2f, length + 300.0f}), paint.dark, {-45.0f, -0.05f, length / 2.0f});
  auto& traffic = Node(root, "Traffic");
  auto& pool = Node(traffic, "Pool");
  // The trailing underscore is needed because template is a C++ keyword. This car lies under the
  // pool node that the simulation is given.
  auto& template_ = Node(pool, "TrafficCar");
  Shape(template_, "Body", Engine::Mesh::CreateBox({2.0f, 1.4f, 4.2f}), paint.accent, {0.0f, 0.9f, 0.0f});
  template_.AddComponent<Gameplay::CarNode>();
  auto& simulation = traffic.AddComponent<Gameplay::HighwayCarsSimulation>();
  simulation.poolTransform = &pool.Transform();
  for (int lane = 0; lane < 2; ++lane) {
    // Two lanes inside the highway's span of -51 to -39. Lane 0 runs towards +z and lane 1 comes
    // back, so start and end are swapped between them.
    const float x = lane == 0 ? -48.0f : -42.0f;
    const float from = lane == 0 ? -120.0f : length + 160.0f;
    const float to = lane == 0 ? length + 160.0f : -120.0f;
    auto& route = Node(traffic, "Route" + std::to_string(lane));
    auto& move = route.AddComponent<Gameplay::NodeMove>();
    move.startPoint = &Node(route, "Start", {x, 0.0f, from}).Transform();
    move.endPoint = &Node(route, "End", {x, 0.0f, to}).Transform();
    auto& mover = Node(route, "Mover", {x, 0.0f, from});
    // Turns the second lane's mover around, so its cars face the way they travel.
    mover.Transform().SetLocalEulerAngles({0.0f, lane == 0 ? 0.0f : 180.0f, 0.0f});
    move.mover = &mover.Transform();
    move.startDelay = 1.5f * static_cast<float>(lane);
    // The range applies to the whole route, so speed depends on the map's length: on a road of 440
    // the route is 720 long, which gives 40 to 60 per unit of time.
    move.minDuration = 12.0f;
    move.maxDuration = 18.0f;
  }
}

void StadiumScenery(SceneObject& root, float length, const Paints& paint) {
  // The tiers are 4 wide and 4 apart, so they join without gaps from x = 8 to 24, and each top is
  // 2 higher than the one before.
  for (int tier = 0; tier < 4; ++tier) {
    for (float sign : {-1.0f, 1.0f}) {
      Shape(root, "Stand", Engine::Mesh::CreateBox({4.0f, 2.0f, length + 60.0f}), tier % 2 == 0 ? paint.side : paint.dark,
            {sign * (10.0f + 4.0f * static_cast<float>(tier)), 1.0f + 2.0f * static_cast<float>(tier), length / 2.0f});
    }
  }
  for (float z : {0.0f, length}) {
    for (float sign : {-1.0f, 1.0f}) {
      // At 28 the masts stand behind the highest tier, which ends at 24.
      auto& mast = Node(root, "Floodlight", {sign * 28.0f, 0.0f, z});
      Shape(mast, "Mast", Engine::Mesh::CreateCylinder(8, 0.4f, 20.0f), paint.dark, {0.0f, 10.0f, 0.0f});
      Shape(mast, "Lamp", Engine::Mesh::CreateBox({3.0f, 1.5f, 1.0f}), paint.light, {0.0f, 20.5f, 0.0f});
    }
  }
  // The crowd: its own looping clip, quieter during a fight.
  auto& crowd = Node(root, "Crowd", {0.0f, 6.0f, length / 2.0f});
  auto& audio = crowd.AddComponent<Engine::AudioSource>();
  // Playback is started through the voice by the ambient below, so the source must not begin by
  // itself.
  audio.playOnAwake = false;
  audio.loop = true;
  // Silent until the ambient fades it in.
  audio.SetVolume(0.0f);
  audio.SetClip(Engine::AudioClip::Load("Sounds/Crowd"));
  auto& voice = crowd.AddComponent<SoundSourceItem>();
  voice.SetLoop(true);
  // After its voice, so the voice is live when the ambient starts it.
  auto& ambient = crowd.AddComponent<SpecialStadiumAmbient>();
  ambient.source = &voice;
  ambient.fadeInDuration = 1.5f;
  ambient.fadeOutDuration = 1.0f;
}

// Order matters in two places: the MapObject must exist before the chunks, which add themselves to
// it, and the total length must be known before land and scenery, which are sized by it. Quarry
// has 4 chunks, so its road ends at 240 and its length is 380.
void BuildMap(SceneObject& root, const MapLook& look) {
  const Paints paint = MakePaints(look);
  auto& map = root.AddComponent<Level::MapObject>();
  for (int i = 0; i < look.chunks; ++i) BuildChunk(root, map, look, i, paint);
  const float roadEnd = kChunkLength * static_cast<float>(look.chunks);
  // Behind the first start, then the bonus road with its props up to the end point.
  RoadSlab(root, "Approach", -60.0f, 0.0f, paint);
  auto& bonus = Node(root, "BonusRoad", {0.0f, 0.0f, roadEnd});
  RoadSlab(bonus, "Road", 0.0f, kBonusLength + 40.0f, paint);
  // Stacks at 20, 45, 70, 95 and 120, left and right in turn: 20 / 25 is 0 and goes left, 45 / 25
  // is 1 and goes right. The cone 10 after each stack is in the middle.
  for (float z = 20.0f; z < kBonusLength; z += 25.0f) {
    CrateStack(bonus, {(static_cast<int>(z) / 25) % 2 == 0 ? -1.5f : 1.5f, 0.0f, z}, paint);
    Prop(bonus, "Cone", {0.6f, 0.9f, 0.6f}, paint.obstacle, {0.0f, 0.45f, z + 10.0f}, 4.0f);
  }
  map.endDistancePoint = &Node(bonus, "EndPoint", {0.0f, kBonusEndHeight, kBonusLength}).Transform();
  // The visible end of the road, at the same z as the end point but far below it.
  Shape(bonus, "EndArch", Engine::Mesh::CreateBox({kRoadWidth + 2.0f, 0.8f, 0.8f}), paint.accent, {0.0f, 5.0f, kBonusLength});
  const float length = roadEnd + kBonusLength;
  Land(root, length, paint);
  switch (look.style) {
    case Style::Quarry: QuarryScenery(root, length, paint); break;
    case Style::Harbor: HarborScenery(root, length, paint); break;
    case Style::Desert: DesertScenery(root, length, paint); break;
    case Style::Stadium: StadiumScenery(root, length, paint); break;
  }
}

}  // namespace

// Call this before a map or the finish line is requested by name, as the names are unknown until
// then.
void RegisterMapPrefabs() {
  Engine::Prefabs::Register(std::string(kFinishLinePrefab), [](SceneObject& root) {
    root.SetTag(std::string(kFinishTag));
    auto& line = root.AddComponent<Engine::BoxCollider>();
    // Reaches 2 past each road edge and from the ground to y = 4, so a car that crosses near the
    // side or slightly airborne still touches it. As a trigger it does not stop the car.
    line.SetSize({kRoadWidth + 4.0f, 4.0f, 0.5f});
    line.SetCenter({0.0f, 2.0f, 0.0f});
    line.SetIsTrigger(true);
  });
  for (const auto& look : kMaps) {
    // Capturing by reference is valid after the loop ends because the entry lives in kMaps, which
    // has static storage. A local table would leave the builder with a dangling reference.
    Engine::Prefabs::Register(std::string(kMapsFolder) + look.name,
                              [&look](SceneObject& root) { BuildMap(root, look); });
  }
}

}  // namespace Game::Content

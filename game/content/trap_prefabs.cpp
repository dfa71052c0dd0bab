/*
 * Registers a builder for each kind of trap under its prefab path. A builder gets an empty root,
 * adds the trap component, assembles shapes, bodies, catching volumes, particles and animators
 * below it, and stores in the component what it has to drive. Moving parts hang under a shared
 * node, so that their volumes travel with them, while fixed volumes hang on the root. The
 * materials are created once at registration and shared by the builders.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_object.h"
#include "game/content/map_prefabs.h"
#include "game/content/prefab_parts.h"
#include "game/duel/traps/ball_trap.h"
#include "game/duel/traps/bridge_destroy_trigger.h"
#include "game/duel/traps/bridge_trap.h"
#include "game/duel/traps/cannon_trap.h"
#include "game/duel/traps/catapult_trap.h"
#include "game/duel/traps/chimney_trap.h"
#include "game/duel/traps/container_trap.h"
#include "game/duel/traps/harvester_trap.h"
#include "game/duel/traps/kamikaze_trap.h"
#include "game/duel/traps/lava_hole_trap.h"
#include "game/duel/traps/pendulum_trap.h"
#include "game/duel/traps/pipe_trap.h"
#include "game/duel/traps/saw_hole.h"
#include "game/duel/traps/saw_trap.h"
#include "game/duel/traps/spikes_hole_trap.h"
#include "game/duel/traps/spikes_wall.h"
#include "game/duel/traps/spikes_walls_trap.h"
#include "game/duel/traps/tnt_trap.h"
#include "game/duel/traps/train_trap.h"
#include "game/duel/traps/truck_trap.h"

// Every trap stands with its origin on the finish line, on the road's surface; the road runs along
// z and is 10 wide. A loser comes over the line from either side, so the volumes that catch it
// reach 3 along z both ways.
namespace Game::Content {

namespace {

using namespace Parts;
using Engine::SceneObject;

// Three units to both sides of the finish line, as described above. Floors, covers and volumes
// share this length, so changing it resizes them together.
constexpr float kCatchLength = 6.0f;
// Three tall, so it is placed at a height of 1.5 to stand on the road.
constexpr glm::vec3 kRoadVolume{10.0f, 3.0f, kCatchLength};

// One set of materials for the traps. They are shared, so a colour changed here, or on a material
// at run time, shows on each trap that uses it.
struct Paints {
  std::shared_ptr<Engine::Material> steel = Paint("TrapSteel", {0.55f, 0.57f, 0.6f});
  std::shared_ptr<Engine::Material> dark = Paint("TrapDark", {0.18f, 0.18f, 0.2f});
  std::shared_ptr<Engine::Material> warning = Paint("TrapWarning", {0.95f, 0.75f, 0.1f});
  std::shared_ptr<Engine::Material> red = Paint("TrapRed", {0.8f, 0.12f, 0.1f});
  std::shared_ptr<Engine::Material> wood = Paint("TrapWood", {0.55f, 0.38f, 0.2f});
  std::shared_ptr<Engine::Material> lava = Paint("TrapLava", {1.0f, 0.35f, 0.05f});
  std::shared_ptr<Engine::Material> green = Paint("TrapGreen", {0.2f, 0.55f, 0.2f});
  std::shared_ptr<Engine::Material> blue = Paint("TrapBlue", {0.15f, 0.35f, 0.75f});
};

// Joined without a separator, so the folder constant has to end with its own.
std::string Path(std::string_view kind) { return std::string(kTrapsFolder) + std::string(kind); }

// The name must match a controller under the animators folder. It is mostly the trap's kind, but
// the spiked walls load one named after a single wall.
Engine::AnimatorController Controller(std::string_view kind) {
  return Engine::AnimatorController::Load("Traps/Animators/" + std::string(kind));
}

// The ball is kinematic, so physics does not move it by itself; the trap gets its body along with
// a duration and an ease. The blast is a separate trigger at the finish line and does not travel
// with the ball.
void BuildBall(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::BallTrap>();
  // The rest position comes from the trap's own constant, so the prefab and the component agree on
  // where the ball starts.
  auto& ball = Shape(root, "Ball", Engine::Mesh::CreateCylinder(16, 1.5f, 3.0f), paint.dark, Trap::BallTrap::kBallRestLocalPosition);
  ball.AddComponent<Engine::SphereCollider>().SetRadius(1.5f);
  auto& body = ball.AddComponent<Engine::Rigidbody>();
  body.SetMass(400.0f);
  body.SetIsKinematic(true);
  trap.ball = &body;
  trap.duration = 1.0f;
  // This ease squares the time, so after half the duration the ball has covered only a quarter of
  // its way.
  trap.ease = Engine::Ease::InQuad;
  auto& blast = Node(root, "Blast", {0.0f, 1.0f, 0.0f});
  // The tag goes on the object that carries the trigger, since the sphere is built by hand here
  // instead of through TrapVolume.
  blast.SetTag(kTrapTag);
  auto& sphere = blast.AddComponent<Engine::SphereCollider>();
  sphere.SetRadius(3.5f);
  sphere.SetIsTrigger(true);
  trap.explosionCollider = &sphere;
  trap.explosionParticles = &Particles(root, "Explosion", Effect::Explosion, {0.0f, 1.0f, 0.0f});
  trap.PlaySound = "Whoosh";
}

// Holds two versions of the bridge: the whole deck, and six loose pieces that fill the same space.
// The component gets both.
void BuildBridge(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::BridgeTrap>();
  trap.requireTerrainHole = true;
  auto& bridge = Node(root, "FullBridge");
  // The deck is 0.4 thick and centred at -0.2, so its top is level with the road.
  Block(bridge, "Deck", {10.0f, 0.4f, kCatchLength}, paint.wood, {0.0f, -0.2f, 0.0f}, kGroundLayer);
  for (float x : {-5.2f, 5.2f}) Shape(bridge, "Rail", Engine::Mesh::CreateBox({0.3f, 1.0f, kCatchLength}), paint.steel, {x, 0.5f, 0.0f});
  trap.fullBridge = &bridge;
  for (int i = 0; i < 6; ++i) {
    // Centres run from -2.5 to 2.5. Pieces 0.95 long leave gaps of 0.05 and together cover the
    // deck's length.
    const float z = -2.5f + static_cast<float>(i);
    auto& piece = Loose(root, "Piece", {10.0f, 0.4f, 0.95f}, paint.wood, {0.0f, -0.2f, z}, 40.0f, false);
    trap.bridgePieces.emplace_back(&piece);
  }
  // Spans -5 to -1 in height, wholly under the deck, so it meets only what has fallen through.
  trap.trapTrigger = &TrapVolume(root, "Fall", {10.0f, 4.0f, kCatchLength}, {0.0f, -3.0f, 0.0f}, false);
  // Grows from nothing to 3.5 tall when the bridge is played: the first body it meets brings the
  // bridge down.
  auto& cube = Node(root, "DestructionCube", {0.0f, 0.0f, 0.0f});
  auto& box = cube.AddComponent<Engine::BoxCollider>();
  box.SetSize({10.0f, 0.05f, kCatchLength});
  // Half the height, so the base stays on the road and the box grows upwards only. A y scale of 70
  // turns 0.05 into 3.5.
  box.SetCenter({0.0f, 0.025f, 0.0f});
  box.SetIsTrigger(true);
  cube.Transform().SetLocalScale({1.0f, 0.0f, 1.0f});
  cube.AddComponent<Trap::BridgeDestroyTrigger>();
  trap.destructionCube = &cube.Transform();
  trap.PlaySound = "MetalCrash";
}

// Stands beside the road, which ends at x 5, and fires along -x. The ball hangs on the root and
// not on the barrel, so turning the barrel does not move it.
void BuildCannon(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::CannonTrap>();
  auto& base = Block(root, "Base", {2.0f, 1.0f, 2.0f}, paint.dark, {9.0f, 0.5f, 0.0f});
  auto& barrel = Node(base, "Barrel", {0.0f, 1.0f, 0.0f});
  // The barrel points along -x, so this turn lifts the muzzle slightly.
  barrel.Transform().SetLocalEulerAngles({0.0f, 0.0f, -8.0f});
  auto& tube = Shape(barrel, "Tube", Engine::Mesh::CreateCylinder(12, 0.5f, 3.0f), paint.steel, {-1.0f, 0.0f, 0.0f});
  // Cylinders are made upright, so the tube is turned to lie along the barrel.
  tube.Transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // A child of the barrel, like the smoke, so both stay at the muzzle when it turns. With the base
  // at x 9 this is about 6.4, where the ball waits.
  auto& start = Node(barrel, "BallStart", {-2.6f, 0.0f, 0.0f});
  trap.cannon = &barrel.Transform();
  trap.ballStartPosition = &start.Transform();
  auto& ball = Shape(root, "CannonBall", Engine::Mesh::CreateCylinder(12, 0.6f, 1.2f), paint.dark, {6.4f, 1.5f, 0.0f});
  ball.AddComponent<Engine::SphereCollider>().SetRadius(0.6f);
  auto& body = ball.AddComponent<Engine::Rigidbody>();
  body.SetMass(20.0f);
  body.SetIsKinematic(true);
  // Rides on the ball and is 3 wide against the ball's 1.2, so a near miss counts as a hit.
  TrapVolume(ball, "Hit", {3.0f, 3.0f, 3.0f}, glm::vec3(0.0f));
  trap.ball = &body;
  trap.smoke = &Particles(barrel, "Smoke", Effect::Smoke, {-2.6f, 0.0f, 0.0f});
  trap.forceMultiplier = 100.0f;
  trap.PlaySound = "Explosion";
}

void BuildCatapult(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::CatapultTrap>();
  trap.requireTerrainHole = true;
  // Hinged at its far edge; the launch volume rides on it and is live only while it is up.
  auto& flap = Node(root, "Flap", {0.0f, 0.0f, 3.0f});
  // The flap's origin is the hinge at z 3. Shifting the board back by 3 puts it over the finish
  // line again, and the volume below is shifted in the same way.
  Block(flap, "Board", {10.0f, 0.4f, kCatchLength}, paint.warning, {0.0f, -0.2f, -3.0f}, kGroundLayer);
  auto& launch = TrapVolume(flap, "Launch", kRoadVolume, {0.0f, 1.5f, -3.0f});
  launch.GameObject().SetActive(false);
  Block(root, "Pit", {10.0f, 0.5f, kCatchLength}, paint.dark, {0.0f, -5.0f, 0.0f}, kGroundLayer);
  // The component gets no pointer to the flap or the launch volume. Check the controller before
  // renaming or moving these nodes.
  root.AddComponent<Engine::Animator>(Controller("Catapult"));
  trap.PlaySound = "Whoosh";
}

void BuildChimney(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::ChimneyTrap>();
  // Radius 1 around x 7.5 leaves the stack clear of the road, with the fire at its near face.
  Shape(root, "Stack", Engine::Mesh::CreateCylinder(12, 1.0f, 6.0f), paint.red, {7.5f, 3.0f, 0.0f});
  auto& fire = Particles(root, "Fire", Effect::Fire, {6.5f, 1.0f, 0.0f});
  // The cone of the flames points along -x, across the road.
  fire.Transform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
  trap.fire = &fire;
  // The volume does the catching and covers the full width of the road; the flames are only the
  // visible part.
  TrapVolume(root, "Flames", kRoadVolume, {0.0f, 1.5f, 0.0f}, false);
  trap.animator = &root.AddComponent<Engine::Animator>(Controller("Chimney"));
  trap.PlaySound = "Fire";
}

void BuildContainer(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::ContainerTrap>();
  Block(root, "Mast", {0.6f, 9.0f, 0.6f}, paint.warning, {7.0f, 4.5f, 0.0f});
  Shape(root, "Jib", Engine::Mesh::CreateBox({9.0f, 0.5f, 0.6f}), paint.warning, {3.0f, 9.0f, 0.0f});
  // Hangs at the jib's height. The crates are its children, 3 below it, so they move with the line
  // and wait about 6 above the road.
  auto& line = Node(root, "Line", {0.0f, 9.0f, 0.0f});
  for (int i = 0; i < 4; ++i) {
    // Index parity picks the x side and the first or second pair picks the z side: crate 0 is at
    // (-1.2, -1), crate 3 at (1.2, 1). With crates 2.2 by 1.8 this leaves 0.2 between them both
    // ways.
    const glm::vec3 place{(i % 2 == 0 ? -1.2f : 1.2f), -3.0f, (i < 2 ? -1.0f : 1.0f)};
    auto& crate = Loose(line, "Cargo", {2.2f, 1.6f, 1.8f}, paint.blue, place, 300.0f);
    // Slightly larger than the crate on all sides, so it touches a body before the crate's own
    // collider stops against it.
    TrapVolume(crate.GameObject(), "Crush", {2.6f, 2.4f, 2.6f}, glm::vec3(0.0f));
  }
  trap.lineAnimator = &root.AddComponent<Engine::Animator>(Controller("Container"));
  trap.releaseForce = {0.0f, -6.0f, 0.0f};
  // A velocity change ignores mass, so the release is the same speed however heavy the crates are
  // made.
  trap.forceMode = Engine::ForceMode::VelocityChange;
  auto& dust = Particles(root, "Dust", Effect::Dust);
  // Set to play on awake while its object is off, so switching the object on is what starts the
  // dust.
  dust.main.playOnAwake = true;
  dust.GameObject().SetActive(false);
  trap.dust = &dust;
  trap.PlaySound = "MetalCrash";
}

void BuildHarvester(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::HarvesterTrap>();
  // Waits at x 13, well off the road. Body, reel, blades and particles hang on this node, so
  // moving it moves them all.
  auto& harvester = Node(root, "Harvester", {13.0f, 0.0f, 0.0f});
  Block(harvester, "Body", {3.0f, 3.0f, 4.0f}, paint.green, {1.5f, 1.5f, 0.0f});
  auto& reel = Shape(harvester, "Reel", Engine::Mesh::CreateCylinder(10, 1.0f, 6.5f), paint.warning, {-0.8f, 1.0f, 0.0f});
  // Lays the reel along z, the direction of the road, so its whole length sweeps across the finish
  // line.
  reel.Transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  trap.trapCollider = &TrapVolume(harvester, "Blades", {2.5f, 3.0f, kCatchLength}, {-0.8f, 1.5f, 0.0f}, false);
  // Named as an explosion, but the effect is dust, thrown up at the harvester's front.
  trap.explosionParticles = &Particles(harvester, "Explosion", Effect::Dust, {-1.0f, 1.0f, 0.0f});
  trap.animator = &root.AddComponent<Engine::Animator>(Controller("Harvester"));
  trap.PlaySound = "SawBlade";
}

// The plane is built from separate bodies, each with its own mass, under one node. The component
// gets only that node, with the rest position taken from its own constant.
void BuildKamikaze(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::KamikazeTrap>();
  auto& plane = Node(root, "Plane", Trap::KamikazeTrap::kPlaneRestLocalPosition);
  Loose(plane, "Fuselage", {1.0f, 1.0f, 5.0f}, paint.steel, glm::vec3(0.0f), 50.0f, false);
  // Three wide around -2, so the wing starts at -0.5, exactly at the fuselage's side. The right
  // wing mirrors it.
  Loose(plane, "WingLeft", {3.0f, 0.2f, 1.2f}, paint.red, {-2.0f, 0.0f, 0.5f}, 20.0f, false);
  Loose(plane, "WingRight", {3.0f, 0.2f, 1.2f}, paint.red, {2.0f, 0.0f, 0.5f}, 20.0f, false);
  Loose(plane, "Tail", {0.2f, 1.2f, 1.0f}, paint.red, {0.0f, 0.8f, -2.2f}, 10.0f, false);
  trap.plane = &plane.Transform();
  trap.duration = 1.2f;
  trap.ease = Engine::Ease::InQuad;
  // Stays on the root at the finish line, so the blast does not depend on where the plane's parts
  // end up.
  auto& blast = Node(root, "Blast", {0.0f, 1.0f, 0.0f});
  blast.SetTag(kTrapTag);
  auto& sphere = blast.AddComponent<Engine::SphereCollider>();
  sphere.SetRadius(4.0f);
  sphere.SetIsTrigger(true);
  trap.explosionCollider = &sphere;
  trap.explosionParticles = &Particles(root, "Explosion", Effect::Explosion, {0.0f, 1.0f, 0.0f});
  trap.PlaySound = "Whoosh";
}

void BuildLavaHole(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::LavaHoleTrap>();
  trap.requireTerrainHole = true;
  for (int i = 0; i < 6; ++i) {
    const float z = -2.5f + static_cast<float>(i);
    // The same spacing as the bridge's pieces: six planks fill the length with gaps of 0.05, their
    // tops level with the road.
    auto& plank = Loose(root, "Plank", {10.0f, 0.3f, 0.95f}, paint.wood, {0.0f, -0.15f, z}, 30.0f);
    // There is no deck over these planks: they are the floor itself until they break, so they need
    // the ground layer.
    plank.GameObject().SetLayer(kGroundLayer);
    trap.planksRigidbodies.emplace_back(&plank);
  }
  trap.additionalBreakTrigger = &TrapVolume(root, "Break", kRoadVolume, {0.0f, 1.5f, 0.0f}, false);
  Shape(root, "Lava", Engine::Mesh::CreateBox({10.0f, 0.2f, kCatchLength}), paint.lava, {0.0f, -4.0f, 0.0f});
  // Spans -4.5 to -2.5, while the lava's surface is at -3.9, so a falling body is caught before it
  // reaches the surface.
  TrapVolume(root, "Melt", {10.0f, 2.0f, kCatchLength}, {0.0f, -3.5f, 0.0f});
  Block(root, "PitFloor", {10.0f, 0.5f, kCatchLength}, paint.dark, {0.0f, -4.5f, 0.0f}, kGroundLayer);
  trap.PlaySound = "Fire";
}

void BuildPendulum(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::PendulumTrap>();
  for (float x : {-6.0f, 6.0f}) Shape(root, "Post", Engine::Mesh::CreateBox({0.6f, 10.0f, 0.6f}), paint.steel, {x, 5.0f, 0.0f});
  Shape(root, "Beam", Engine::Mesh::CreateBox({12.6f, 0.6f, 0.6f}), paint.steel, {0.0f, 10.0f, 0.0f});
  // Held up at the side until it swings down through the road.
  auto& pivot = Node(root, "Pivot", {0.0f, 10.0f, 0.0f});
  // At 80 degrees the blade hangs about 8.4 to the side and 8.5 above the road. Hanging straight
  // down, its centre passes 1.5 above the road.
  pivot.Transform().SetLocalEulerAngles({0.0f, 0.0f, 80.0f});
  Shape(pivot, "Arm", Engine::Mesh::CreateBox({0.4f, 8.0f, 0.4f}), paint.dark, {0.0f, -4.0f, 0.0f});
  Shape(pivot, "Blade", Engine::Mesh::CreateBox({3.0f, 2.0f, 0.3f}), paint.red, {0.0f, -8.5f, 0.0f});
  // A child of the pivot, so it sweeps with the blade. It spans the whole catch length although
  // the blade itself is only 0.3 thick.
  TrapVolume(pivot, "Cut", {3.0f, 2.5f, kCatchLength}, {0.0f, -8.5f, 0.0f});
  auto& animation = root.AddComponent<Engine::Animation>();
  // The swing must wait until the trap is played, not start when the prefab appears.
  animation.playAutomatically = false;
  animation.SetClip(Engine::AnimationClip::Load("Traps/Animators/PendulumSwing"));
  trap.animation = &animation;
  trap.PlaySound = "Whoosh";
}

void BuildPipe(SceneObject& root, const Paints& paint) {
  root.AddComponent<Trap::PipeTrap>();
  Shape(root, "Rack", Engine::Mesh::CreateBox({0.5f, 7.0f, 0.5f}), paint.steel, {6.0f, 3.5f, 0.0f});
  // Three below and two above, each upper pipe over the gap between two lower ones. At 1.4 high
  // and 1.5 further up, the layers start 0.1 apart and do not push into each other.
  const glm::vec3 stack[] = {{-2.0f, 6.0f, 0.0f}, {0.0f, 6.0f, 0.0f}, {2.0f, 6.0f, 0.0f}, {-1.0f, 7.5f, 0.0f},
                             {1.0f, 7.5f, 0.0f}};
  for (const auto& place : stack) {
    // The component is handed no pointer to the pipes or their volumes; they are only children of
    // the root.
    auto& pipe = Loose(root, "Pipe", {1.4f, 1.4f, kCatchLength - 1.0f}, paint.dark, place, 120.0f);
    TrapVolume(pipe.GameObject(), "Crush", {1.8f, 2.0f, kCatchLength}, glm::vec3(0.0f));
  }
  root.GetComponent<Trap::PipeTrap>()->PlaySound = "MetalCrash";
}

void BuildSaw(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::SawTrap>();
  Shape(root, "Rail", Engine::Mesh::CreateBox({16.0f, 0.2f, 0.6f}), paint.dark, {0.0f, 0.1f, 0.0f});
  // With a radius of 1.3 the disc's near edge is at 5.7, so the waiting blade stays off the road.
  auto& blade = Node(root, "Blade", {7.0f, 1.2f, 0.0f});
  auto& disc = Shape(blade, "Disc", Engine::Mesh::CreateCylinder(20, 1.3f, 0.2f), paint.steel, glm::vec3(0.0f));
  disc.Transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  // Fixed on the root and as wide as the road, so it does not follow the blade; the blade is only
  // what the player sees.
  trap.trapTrigger = &TrapVolume(root, "Cut", kRoadVolume, {0.0f, 1.5f, 0.0f}, false);
  trap.animator = &root.AddComponent<Engine::Animator>(Controller("Saw"));
  trap.PlaySound = "SawBlade";
}

void BuildSawHole(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::SawHole>();
  trap.requireTerrainHole = true;
  // One collider on the root carries the whole floor, and the two halves below are only shapes.
  // Opening the halves therefore does not open the floor: the collider has to be switched as well.
  auto& floor = root.AddComponent<Engine::BoxCollider>();
  floor.SetSize({10.0f, 0.4f, kCatchLength});
  floor.SetCenter({0.0f, -0.2f, 0.0f});
  // The layer belongs to the object with the collider, which here is the root itself.
  root.SetLayer(kGroundLayer);
  trap.floorCollider = &floor;
  auto& left = Shape(root, "FloorLeft", Engine::Mesh::CreateBox({5.0f, 0.4f, kCatchLength}), paint.warning, {-2.5f, -0.2f, 0.0f});
  auto& right = Shape(root, "FloorRight", Engine::Mesh::CreateBox({5.0f, 0.4f, kCatchLength}), paint.warning, {2.5f, -0.2f, 0.0f});
  trap.leftFloor = &left.Transform();
  trap.rightFloor = &right.Transform();
  auto& pit = Node(root, "Pit", {0.0f, -3.0f, 0.0f});
  for (const char* name : {"SawA", "SawB"}) {
    const float x = std::string(name) == "SawA" ? -2.5f : 2.5f;
    auto& saw = Node(pit, name, {x, 0.0f, 0.0f});
    auto& disc = Shape(saw, "Disc", Engine::Mesh::CreateCylinder(20, 2.0f, 0.3f), paint.steel, glm::vec3(0.0f));
    // Stands the disc upright. With a radius of 2 in a pit at -3, its top reaches -1, below the
    // closed floor.
    disc.Transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  }
  // Reaches from -4.5 to -0.5, just under the floor's lower face at -0.4, so a body on the closed
  // floor does not touch it.
  trap.trapTrigger = &TrapVolume(root, "Cut", {10.0f, 4.0f, kCatchLength}, {0.0f, -2.5f, 0.0f}, false);
  Block(root, "PitFloor", {10.0f, 0.5f, kCatchLength}, paint.dark, {0.0f, -5.0f, 0.0f}, kGroundLayer);
  root.AddComponent<Engine::Animator>(Controller("SawHole"));
  trap.PlaySound = "SawBlade";
}

void BuildSpikesHole(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::SpikesHoleTrap>();
  trap.requireTerrainHole = true;
  auto& mechanism = Node(root, "Mechanism");
  // Each cover half is hinged at its outer edge.
  for (const char* side : {"CoverLeft", "CoverRight"}) {
    // Mirrors the right half into the left one. For the left, the hinge is at -5 and the board's
    // centre 2.5 inwards, so it covers -5 to 0.
    const float sign = std::string(side) == "CoverLeft" ? -1.0f : 1.0f;
    auto& hinge = Node(mechanism, side, {5.0f * sign, 0.0f, 0.0f});
    // The collider sits on the hinge, so the floor turns together with the cover it belongs to,
    // unlike the saw hole's single floor.
    hinge.AddComponent<Engine::BoxCollider>().SetSize({5.0f, 0.4f, kCatchLength});
    hinge.GetComponent<Engine::BoxCollider>()->SetCenter({-2.5f * sign, -0.2f, 0.0f});
    hinge.SetLayer(kGroundLayer);
    Shape(hinge, "Board", Engine::Mesh::CreateBox({5.0f, 0.4f, kCatchLength}), paint.warning, {-2.5f * sign, -0.2f, 0.0f});
  }
  // Two tall around -3.5, so the tips wait at -2.5, well under the covers.
  auto& spikes = Node(mechanism, "Spikes", {0.0f, -3.5f, 0.0f});
  for (int i = 0; i < 5; ++i) {
    Shape(spikes, "Spike", Engine::Mesh::CreateCylinder(6, 0.3f, 2.0f), paint.steel, {-4.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f});
  }
  // On the mechanism and not on the root, so the covers and the spikes are its direct children.
  // Keep that nesting when changing the prefab.
  mechanism.AddComponent<Engine::Animator>(Controller("SpikesHole"));
  // Spans -3.5 to 0.5, so it also overlaps a body still standing on the closed covers.
  trap.trapTrigger = &TrapVolume(root, "Impale", {10.0f, 4.0f, kCatchLength}, {0.0f, -1.5f, 0.0f}, false);
  Block(root, "PitFloor", {10.0f, 0.5f, kCatchLength}, paint.dark, {0.0f, -4.8f, 0.0f}, kGroundLayer);
  trap.PlaySound = "MetalCrash";
}

// Two mirrored walls, each with its own SpikesWall component and animator. The trap on the root
// gets no pointers to them.
void BuildSpikesWalls(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::SpikesWallsTrap>();
  for (const char* side : {"Left", "Right"}) {
    const float sign = std::string(side) == "Left" ? -1.0f : 1.0f;
    auto& holder = Node(root, std::string("Wall") + side, {6.0f * sign, 0.0f, 0.0f});
    // The holder faces the road, so the clip's +x is always inwards.
    holder.Transform().SetLocalEulerAngles({0.0f, sign < 0.0f ? 0.0f : 180.0f, 0.0f});
    // The clip moves this inner node, so the holder keeps the side and the direction, and one clip
    // serves both walls.
    auto& wall = Node(holder, "Wall");
    Shape(wall, "Plate", Engine::Mesh::CreateBox({0.5f, 3.0f, kCatchLength}), paint.dark, {0.0f, 1.5f, 0.0f});
    for (int i = 0; i < 3; ++i) {
      // The spikes run from 0.25, the plate's face, to 1.25. The volume below goes on to 1.75, so
      // it touches a body before the tips do.
      auto& spike = Shape(wall, "Spike", Engine::Mesh::CreateCylinder(6, 0.25f, 1.0f), paint.steel,
                          {0.75f, 1.5f, -2.0f + 2.0f * static_cast<float>(i)});
      spike.Transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    }
    TrapVolume(wall, "Impale", {1.5f, 3.0f, kCatchLength}, {1.0f, 1.5f, 0.0f});
    auto& component = holder.AddComponent<Trap::SpikesWall>();
    component.animator = &holder.AddComponent<Engine::Animator>(Controller("SpikesWall"));
  }
  trap.PlaySound = "MetalCrash";
}

void BuildTnt(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::TntTrap>();
  auto& volume = TrapVolume(root, "Blast", kRoadVolume, {0.0f, 1.5f, 0.0f});
  // The road-wide blast starts switched off; the trap gets the object itself, to switch it.
  volume.GameObject().SetActive(false);
  trap.trigger = &volume.GameObject();
  trap.explosion = &Particles(root, "Explosion", Effect::Explosion, {0.0f, 1.0f, 0.0f});
  for (float x : {-4.0f, 4.0f}) {
    // The factor moves the boxes out to 5.6 on both sides, at the road's edges, while the waves
    // start at 4, on the road.
    auto& box = Shape(root, "TntBox", Engine::Mesh::CreateBox({1.4f, 1.4f, 1.4f}), paint.red, {x * 1.4f, 0.7f, 0.0f});
    trap.boxes.emplace_back(&box.Transform());
    auto& wave = Node(root, "Wave", {x, 1.0f, 0.0f});
    wave.SetTag(kTrapTag);
    auto& sphere = wave.AddComponent<Engine::SphereCollider>();
    sphere.SetRadius(1.0f);
    sphere.SetIsTrigger(true);
    // Kept as a transform rather than a collider, so the trap works on the wave's placement and
    // scale.
    trap.explosionColliders.emplace_back(&wave.Transform());
  }
  trap.PlaySound = "Explosion";
}

// The train crosses the road along x, through three markers. These are children of the root and
// not of the train, so they stay put while it moves.
void BuildTrain(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::TrainTrap>();
  Shape(root, "Rails", Engine::Mesh::CreateBox({260.0f, 0.1f, 2.4f}), paint.dark, {0.0f, 0.05f, 0.0f});
  // Must match the start marker below. It lies beyond the rails, which end at -130.
  auto& train = Node(root, "Train", {-140.0f, 0.0f, 0.0f});
  for (int i = 0; i < 3; ++i) {
    // Car 0 leads, the others follow at -10 and -20; 9 long, they leave gaps of 1.
    Shape(train, "Car", Engine::Mesh::CreateBox({9.0f, 3.5f, 3.0f}), i == 0 ? paint.red : paint.blue,
          {-10.0f * static_cast<float>(i), 1.9f, 0.0f});
  }
  // Covers -25 to 5 around the train's node, half a unit past the first and last cars, so the gaps
  // between cars catch too.
  TrapVolume(train, "Ram", {30.0f, 4.0f, kCatchLength}, {-10.0f, 1.5f, 0.0f});
  trap.train = &train.Transform();
  trap.startPos = &Node(root, "StartPos", {-140.0f, 0.0f, 0.0f}).Transform();
  // Here the volume's front is at -15, still 10 short of the road's edge.
  trap.arrivePos = &Node(root, "ArrivePos", {-20.0f, 0.0f, 0.0f}).Transform();
  // Far enough for the volume's rear to end at 125, long past the road.
  trap.runPos = &Node(root, "RunPos", {150.0f, 0.0f, 0.0f}).Transform();
  trap.PrepareSound = "TrainHorn";
  trap.PlaySound = "TrainHorn";
}

void BuildTruck(SceneObject& root, const Paints& paint) {
  auto& trap = root.AddComponent<Trap::TruckTrap>();
  // Waits off the road and faces -x, so the cab leads and the load follows.
  auto& truck = Node(root, "Truck", {16.0f, 0.0f, 0.0f});
  Shape(truck, "Cab", Engine::Mesh::CreateBox({3.0f, 3.0f, 3.0f}), paint.red, {-3.0f, 1.5f, 0.0f});
  Shape(truck, "Load", Engine::Mesh::CreateBox({6.0f, 3.5f, 3.2f}), paint.steel, {1.8f, 1.75f, 0.0f});
  // Covers the cab and half a unit in front of it, but not the load behind.
  TrapVolume(truck, "Ram", {4.0f, 3.0f, kCatchLength}, {-3.0f, 1.5f, 0.0f});
  // On the root, so it goes off at the finish line and not at the truck.
  trap.explosionParticles = &Particles(root, "Explosion", Effect::Explosion, {0.0f, 1.0f, 0.0f});
  trap.animator = &root.AddComponent<Engine::Animator>(Controller("Truck"));
  trap.PrepareSound = "TrainHorn";
}

}  // namespace

// The names are the keys by which the prefabs are found, so renaming one here breaks whoever asks
// for its path. A new trap needs a builder and an entry in this table.
void RegisterTrapPrefabs() {
  auto paints = std::make_shared<Paints>();
  const std::pair<const char*, void (*)(SceneObject&, const Paints&)> kinds[] = {
      {"Ball", BuildBall},           {"Bridge", BuildBridge},         {"Cannon", BuildCannon},
      {"Catapult", BuildCatapult},   {"Chimney", BuildChimney},       {"Container", BuildContainer},
      {"Harvester", BuildHarvester}, {"Kamikaze", BuildKamikaze},     {"LavaHole", BuildLavaHole},
      {"Pendulum", BuildPendulum},   {"Pipe", BuildPipe},             {"Saw", BuildSaw},
      {"SawHole", BuildSawHole},     {"SpikesHole", BuildSpikesHole}, {"SpikesWalls", BuildSpikesWalls},
      {"Tnt", BuildTnt},             {"Train", BuildTrain},           {"Truck", BuildTruck},
  };
  for (const auto& [kind, build] : kinds) {
    // The callback holds its own share of the paints, so they outlive this function for as long as
    // a registration remains. The path is built now, so the name need not be captured.
    Engine::Prefabs::Register(Path(kind), [paints, build](SceneObject& root) { build(root, *paints); });
  }
}

}  // namespace Game::Content

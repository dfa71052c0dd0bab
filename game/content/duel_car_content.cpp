/*
 * Builds the scene objects behind the duel's cars: a car slot with its body, sounds and model
 * loader, the wreck piece, and the pool of skid marks. Each is hung under the parent passed in,
 * and the two car builders hand back the component their caller goes on to use. Order of creation
 * matters: slots and templates are made before the component that sits over them, and the engine
 * sound after the facade. Both car builders set the layer collisions up first, so neither depends
 * on the other having run.
 */
#include "game/content/duel_car_content.h"

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/trail_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/config_assets.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_config.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_loader.h"
#include "game/duel/car/car_object.h"
#include "game/content/car_prefabs.h"
#include "game/duel/car/car_pieces.h"
#include "game/duel/car/car_single_piece.h"
#include "game/duel/car/car_wheel.h"
#include "game/duel/car/collision_detector.h"
#include "game/duel/car/crash_sounds.h"
#include "game/duel/car/engine_sounds.h"
#include "game/duel/car/skid_mark.h"
#include "game/duel/car/skid_marks_pool.h"
#include "game/foundation/resources/resource_object_loader.h"
#include "game/foundation/sounds/sound_source_item.h"
#include "game/foundation/utils/node_extensions.h"

namespace Game::Content {

namespace {

using Engine::SceneObject;

constexpr float kCarMass = 1000.0f;
constexpr float kWreckMass = 50.0f;
constexpr const char* kCrashClips[] = {"Sounds/Crash1", "Sounds/Crash2", "Sounds/Crash3"};
constexpr const char* kEngineVoiceClip = "Sounds/EngineVoice";
constexpr float kEngineVolume = 0.5f;
// Named sounds of the sounds controller (sounds_content.cpp).
constexpr const char* kBoostSound = "Boost";
constexpr const char* kGearShiftSound = "GearShift";
// The car object's box until a model gives it the model's body.
constexpr glm::vec3 kBareBoxSize{1.6f, 0.8f, 3.2f};
constexpr glm::vec3 kBareBoxCentre{0.0f, 0.7f, 0.0f};

// The child is already under its parent when it is returned, so a component added to it can find
// its ancestors at once; the engine sound in AddCarSlot needs this.
SceneObject& Child(SceneObject& parent, std::string name) {
  auto& child = SceneObject::Create(std::move(name));
  child.Transform().SetParent(&parent.Transform(), false);
  return child;
}

}  // namespace

// The six calls cover every pairing of the four layers: wheels, body, pieces and trap triggers. A
// fifth car layer would need a call against each of these four. Pairs within one layer are not
// touched, so this does not stop one car's body from meeting another's. Repeating the calls sets
// the same pairs again.
void ConfigureCarLayers() {
  using Game::Car::CarObject;
  using Game::Car::CarPieces;
  using Game::Car::CarWheel;
  Engine::Physics::IgnoreLayerCollision(CarWheel::kWheelLayer, CarObject::kBodyLayer);
  Engine::Physics::IgnoreLayerCollision(CarWheel::kWheelLayer, CarPieces::kPiecesLayer);
  Engine::Physics::IgnoreLayerCollision(CarObject::kBodyLayer, CarPieces::kPiecesLayer);
  Engine::Physics::IgnoreLayerCollision(CarWheel::kWheelLayer, CarPieces::kTrapTriggerLayer);
  Engine::Physics::IgnoreLayerCollision(CarObject::kBodyLayer, CarPieces::kTrapTriggerLayer);
  Engine::Physics::IgnoreLayerCollision(CarPieces::kPiecesLayer, CarPieces::kTrapTriggerLayer);
}

Game::Car::CarFacade& AddCarSlot(SceneObject& parent, std::string name, int loaderSlots) {
  ConfigureCarLayers();
  auto& object = Child(parent, std::move(name));
  object.SetLayer(Game::Car::CarObject::kBodyLayer);
  auto& body = object.AddComponent<Engine::Rigidbody>();
  body.SetMass(kCarMass);
  // Kinematic from the start, so gravity and contacts do not move the slot while it has no model.
  body.SetIsKinematic(true);
  auto& box = object.AddComponent<Engine::BoxCollider>();
  box.SetSize(kBareBoxSize);
  box.SetCenter(kBareBoxCentre);
  object.AddComponent<Game::Car::CollisionDetector>();

  auto& crashObject = Child(object, "CrashSounds");
  auto& crashAudio = crashObject.AddComponent<Engine::AudioSource>();
  crashAudio.playOnAwake = false;
  auto& crashes = crashObject.AddComponent<Game::Car::CrashSounds>();
  for (const char* clip : kCrashClips) crashes.clips.push_back(Engine::AudioClip::Load(clip));

  auto& loaderObject = Child(object, "Loader");
  // The slots are in place before CarLoader is added to their parent. A count of 2 gives "Slot 1"
  // and "Slot 2"; zero gives none.
  for (int i = 0; i < loaderSlots; ++i) {
    Child(loaderObject, "Slot " + std::to_string(i + 1)).AddComponent<Utils::ResourceObjectLoader>();
  }
  loaderObject.AddComponent<Game::Car::CarLoader>();

  auto& facade = object.AddComponent<Game::Car::CarFacade>();
  // Each slot loads a config object of its own, and the facade holds it as const, so the tuning
  // cannot be changed through this pointer.
  facade.config = std::make_shared<const Game::Car::CarConfig>(
      Engine::ConfigAssets::Load<Game::Car::CarConfig>(Game::Car::CarConfig::kResourcePath));
  // Boosting builds up speed and the models' own levels count: a stronger car is felt in the pull.
  facade.isBoostAffecting = true;
  facade.UseCarStatistics = true;

  // After the facade: the engine sound finds its car when it is created.
  auto& engineObject = Child(object, "EngineSound");
  auto& voice = engineObject.AddComponent<Engine::AudioSource>();
  voice.playOnAwake = false;
  voice.loop = true;
  voice.SetClip(Engine::AudioClip::Load(kEngineVoiceClip));
  voice.SetVolume(kEngineVolume);
  engineObject.AddComponent<SoundSourceItem>();
  auto& engineSounds = engineObject.AddComponent<Game::Car::EngineSounds>();
  // The pitch range runs from the clip's own pitch up to three times it.
  engineSounds.minPitch = 1;
  engineSounds.maxPitch = 3;
  engineSounds.BoostSound = kBoostSound;
  engineSounds.GearChangedSound = kGearShiftSound;
  return facade;
}

Game::Car::CarSinglePiece& AddCarSinglePiece(SceneObject& parent) {
  ConfigureCarLayers();
  auto& object = Child(parent, "Wreck");
  auto& body = object.AddComponent<Engine::Rigidbody>();
  body.SetMass(kWreckMass);
  body.SetIsKinematic(true);
  // Every slot waits switched off until a broken car's rope pieces fill it.
  for (int i = 0; i < kLargestRopePieceCount; ++i) {
    auto& slot = Child(object, "Piece " + std::to_string(i + 1));
    slot.AddComponent<Engine::MeshFilter>();
    slot.AddComponent<Engine::MeshRenderer>();
    slot.AddComponent<Engine::BoxCollider>();
    slot.SetActive(false);
  }
  auto& hook = Child(object, "Hook");
  // Runs after the slots and the hook exist, because it reaches only the children present now. One
  // added later would keep its own layer and miss the collision rules set for the pieces.
  Utils::NodeExtensions::SetLayerRecursively(object, Game::Car::CarPieces::kPiecesLayer);
  auto& piece = object.AddComponent<Game::Car::CarSinglePiece>();
  piece.hook = &hook.Transform();
  return piece;
}

void AddSkidMarksPool(SceneObject& parent) {
  auto& poolObject = Child(parent, "SkidMarks");
  // The template first: the pool adopts what is under it when it is created.
  auto& mark = Child(poolObject, "SkidMark");
  auto& trail = mark.AddComponent<Engine::TrailRenderer>();
  trail.time = 30.0f;
  // A new point is laid only after 0.2 units of travel, which bounds the trail's length in points:
  // 100 units of skidding need about 500. A smaller step follows curves more closely but costs
  // more points for the whole 30 seconds they last.
  trail.minVertexDistance = 0.2f;
  trail.startWidth = 0.35f;
  trail.endWidth = 0.35f;
  trail.startColor = {0.12f, 0.11f, 0.1f, 0.8f};
  // Same colour as the start with alpha 0, so the mark fades out along its length without changing
  // hue.
  trail.endColor = {0.12f, 0.11f, 0.1f, 0.0f};
  mark.AddComponent<Game::Car::SkidMark>();
  poolObject.AddComponent<Game::Car::SkidMarksPool>();
}

}  // namespace Game::Content

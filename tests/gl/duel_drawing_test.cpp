// The duel as the player sees it: two cars on a road with the rope between their hooks, filmed by
// the rig's pull camera, drawn by OpenGL into a window on the virtual display.
#include <string>

#include <glm/glm.hpp>

#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/state_driven_camera.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_object.h"
#include "game/content/camera_rig_content.h"
#include "game/content/car_prefabs.h"
#include "game/content/duel_car_content.h"
#include "game/content/rope_content.h"
#include "game/duel/car/car_object.h"
#include "game/duel/rope/bone_rope.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/gl/gl_test_support.h"

namespace Engine::Testing {
namespace {

class DuelDrawingTest : public GlTest {
 protected:
  // The pixel counts demanded below go with this window size; in a smaller one the cars and the
  // rope cover fewer pixels.
  Window::Settings WindowSettings() const override { return {"duel drawing test", 180, 320, false}; }

  // Yaw is in degrees about the vertical axis, so the 0 and 180 used below leave the two cars
  // pointing in opposite directions.
  SceneObject& Car(const std::string& model, glm::vec3 position, float yaw) {
    auto* car = Prefabs::Instantiate(std::string(Game::Content::kCarModelsFolder) + model);
    EXPECT_NE(car, nullptr) << model;
    car->Transform().SetPositionAndRotation(position, Quaternion::Euler({0.0f, yaw, 0.0f}));
    return *car;
  }

};

TEST_F(DuelDrawingTest, TwoCarsOnTheRoadPullOnTheRopeBetweenTheirHooks) {
  RenderSettings::SetFog(false);
  RenderSettings::SetAmbientLight({0.45f, 0.45f, 0.45f, 1.0f});
  auto& sun = SceneObject::Create("Sun");
  sun.Transform().SetRotation(Quaternion::Euler({50.0f, -30.0f, 0.0f}));
  sun.AddComponent<Light>().intensity = 0.8f;

  auto& road = SceneObject::Create("Road");
  // Half the box's height below zero, so the road's surface lies at y = 0 under both cars.
  road.Transform().SetPosition({0.0f, -0.5f, 0.0f});
  road.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateBox({12.0f, 1.0f, 120.0f}));
  auto asphalt = std::make_shared<Material>();
  asphalt->SetName("Asphalt");
  asphalt->SetMainColor({0.42f, 0.42f, 0.44f, 1.0f});
  road.AddComponent<MeshRenderer>().SetSharedMaterial(asphalt);

  Game::Content::RegisterCarPrefabs();
  auto& player = Car("Digger", {0.0f, 0.0f, 5.0f}, 0.0f);
  auto& opponent = Car("Racer", {0.0f, 0.0f, -5.0f}, 180.0f);
  // The hooks come from the models themselves. They serve both as the rope's ends and as the
  // reference for where the rope is looked for in the picture.
  auto* playerHook = player.GetComponent<Game::Car::CarObject>()->hook.Get();
  auto* opponentHook = opponent.GetComponent<Game::Car::CarObject>()->hook.Get();
  ASSERT_NE(playerHook, nullptr);
  ASSERT_NE(opponentHook, nullptr);

  SceneObject::Create("Level").AddComponent<GameTesting::DuelTestLevel>();
  auto& rope = Game::Content::AddRope(SceneObject::Create("Match"));
  // Both ends and the curve are set before the rope is enabled and shown, so it never has to draw
  // without them.
  rope.lineStart = playerHook;
  rope.lineEnd = opponentHook;
  rope.curvePercent = 1.0f;
  rope.SetEnabled(true);
  rope.Show();

  auto& rig = SceneObject::Create("CameraRig");
  auto& states = Game::Content::BuildRigCameras(rig, {&player.Transform(), &opponent.Transform(), nullptr});
  // A constant state keeps the rig on the gameplay camera for the whole run.
  states.stateSource = [] { return std::string(Game::Content::kGameplayState); };
  // The probes below turn world points into pixels through this camera, so it has to be the one
  // that films the frame.
  const auto* camera = rig.Transform().Find(std::string(Game::Content::kGameplayCameraName))->GameObject().GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);

  // 1.2 seconds of simulated time for the rope and the rig to take their places before the
  // picture.
  world_.StepFrames(60, 0.02);
  const Frame frame = StepAndCapture();
  ASSERT_GT(frame.Width(), 0);

  // The asphalt's 0.42, 0.42, 0.44 differs by 0 and 0.02 and passes; the lower bound on red keeps
  // near-black pixels out.
  auto grey = [](Color c) { return std::abs(c.r - c.g) < 0.05f && std::abs(c.g - c.b) < 0.06f && c.r > 0.15f; };
  // Red and green must both stand clear of blue, whereas the red test below also needs red to
  // stand clear of green, which keeps the two cars apart.
  auto yellow = [](Color c) { return c.r > c.b + 0.3f && c.g > c.b + 0.2f; };
  auto red = [](Color c) { return c.r > c.g + 0.3f && c.r > c.b + 0.3f; };
  // Needs red over green over blue with a gap of 0.08; the asphalt has slightly more blue than red
  // and so cannot be taken for rope.
  auto rope_brown = [](Color c) { return c.r > c.g && c.g > c.b && c.r < 0.6f && c.r - c.b > 0.08f; };

  // At x = -4 the point is 2 inside the road's edge at -6 and well to the side of the cars and
  // rope at x = 0.
  EXPECT_GT(frame.Around(*camera, {-4.0f, 0.0f, 0.0f}, grey, 2), 15) << "the road beside the line";
  EXPECT_GT(frame.Around(*camera, {0.0f, 0.9f, 5.0f}, yellow, 2), 15) << "the player's car";
  EXPECT_GT(frame.Around(*camera, {0.0f, 0.7f, -5.0f}, red, 2), 15) << "the opponent's car";
  // The point is lowered by 0.25 from the straight line between the hooks because the rope sags.
  const glm::vec3 middle = (playerHook->Position() + opponentHook->Position()) * 0.5f - glm::vec3(0.0f, 0.25f, 0.0f);
  EXPECT_GT(frame.Around(*camera, middle, rope_brown, 3), 3) << "the rope between the hooks";
  // The rope hangs between the cars, not above them: the sky above its middle is not rope-coloured.
  EXPECT_EQ(frame.Around(*camera, middle + glm::vec3(0.0f, 3.0f, 0.0f), rope_brown, 2), 0);
}

}  // namespace
}  // namespace Engine::Testing

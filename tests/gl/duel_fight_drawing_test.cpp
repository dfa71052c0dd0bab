// A whole fight of the shipped level in a window on the virtual display, played through the same
// objects as the scripted runs (the level of the gameplay scene with its interface roots and its
// in-match display, the screens' stand-in): the start view, the pull and the ending are captured
// and probed.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/app_paths.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/content/hud_content.h"
#include "game/content/ui_roots_content.h"
#include "game/duel/camera/gameplay_camera.h"
#include "game/duel/camera/start_camera_animation.h"
#include "game/duel/car/car_object.h"
#include "game/duel/hud/booster_window.h"
#include "game/duel/hud/speedometer.h"
#include "game/duel/level/level_config.h"
#include "game/duel/map/map_chunk.h"
#include "game/duel/map/map_object.h"
#include "game/duel/map/maps_loader.h"
#include "game/duel/rope/bone_rope.h"
#include "game/duel/traps/trap_base.h"
#include "tests/game/duel/level/level_test_support.h"
#include "tests/game/duel/screens_stand_in.h"
#include "tests/gl/gl_test_support.h"

namespace Engine::Testing {
namespace {

class DuelFightDrawingTest : public GlTestOn<GameTesting::LevelTest> {
 protected:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;
  static constexpr int kSeed = 20261228;

  Window::Settings WindowSettings() const override { return {"duel fight drawing test", kWidth, kHeight, false}; }

  // The gameplay scene's interface roots, level and in-match display, in the order of its steps.
  void BuildScene() {
    // The display's sprites, beside the level's resources.
    const auto runResources = root_ / "resources";
    AppPaths::SetResourcesDirectory(std::nullopt);
    const auto shipped = AppPaths::DataPath();
    AppPaths::SetResourcesDirectory(runResources);
    std::filesystem::copy(shipped / "Hud", runResources / "Hud", std::filesystem::copy_options::recursive);
    StartFramework();
    // A known draw of the trap, the weave and the opponent's persona, as the scripted runs take.
    Random::InitState(kSeed);
    AddUiRoots(SceneObject::Create("UI"));
    BuildLevel();
    auto& canvasRoot = *built[2];
    canvasRoot.AddComponent<Canvas>().renderMode = RenderMode::ScreenSpaceOverlay;
    auto& scaler = canvasRoot.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080.0f, 1920.0f};
    scaler.matchWidthOrHeight = 0.5f;
    canvasRoot.AddComponent<GraphicRaycaster>();
    Game::Content::AddHud(canvasRoot);
  }

  Camera& GameCamera() {
    auto* rig = Game::GameCore::Utils::GameplayCamera::Instance();
    EXPECT_NE(rig, nullptr);
    return *rig->Camera();
  }

  Game::Trap::TrapBase* CurrentTrap() {
    auto* map = Game::Level::MapsLoader::Instance()->GetMap(*facade->currentConfig());
    const auto index = static_cast<std::size_t>(facade->CurrentMapChunkIndex());
    auto* chunk = map != nullptr && index < map->chunks.size() ? map->chunks[index].Get() : nullptr;
    return chunk != nullptr ? chunk->currentTrap.Get() : nullptr;
  }

  template <typename T>
  static std::vector<Behaviour*> Drawers(SceneObject& object) {
    std::vector<Behaviour*> drawers;
    for (auto* each : object.GetComponentsInChildren<T>()) {
      if (each->Enabled()) drawers.push_back(each);
    }
    return drawers;
  }
  static std::vector<Behaviour*> Meshes(SceneObject& object) { return Drawers<MeshRenderer>(object); }
  static std::vector<Behaviour*> Graphics(SceneObject& object) { return Drawers<Graphic>(object); }

  // The window pixels the world bounds of the meshes cover, from their projected corners.
  Rect OnScreen(const std::vector<Behaviour*>& meshes) {
    glm::vec2 low(1e9f), high(-1e9f);
    for (auto* each : meshes) {
      const Bounds bounds = static_cast<MeshRenderer*>(each)->WorldBounds();
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point(corner & 1 ? bounds.Max().x : bounds.Min().x, corner & 2 ? bounds.Max().y : bounds.Min().y,
                              corner & 4 ? bounds.Max().z : bounds.Min().z);
        const glm::vec3 screen = GameCamera().WorldToScreenPoint(point);
        low = glm::min(low, glm::vec2(screen));
        high = glm::max(high, glm::vec2(screen));
      }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }

  // What the frame owes to the drawers: the pixels that change when they are switched off for one
  // frame of no time, counted within the area. Nothing moves in that frame, so every change is
  // theirs, and a part hidden behind something else or drawn elsewhere changes nothing there.
  int Shown(const std::vector<Behaviour*>& drawers, const Rect& area, const char* label) {
    const Frame with = StepAndCapture(0.0, std::string("with-") + label);
    for (auto* each : drawers) each->SetEnabled(false);
    const Frame without = StepAndCapture(0.0, std::string("without-") + label);
    for (auto* each : drawers) each->SetEnabled(true);
    if (with.Width() == 0 || without.Width() == 0) return 0;
    int changed = 0;
    for (int y = std::max(0, static_cast<int>(area.YMin())); y < std::min(with.Height(), static_cast<int>(area.YMax())); ++y) {
      for (int x = std::max(0, static_cast<int>(area.XMin())); x < std::min(with.Width(), static_cast<int>(area.XMax())); ++x) {
        if (!Frame::Near(with.At(x, y), without.At(x, y), 0.08f)) ++changed;
      }
    }
    return changed;
  }

  // Where a car's body lands on the screen, in viewport units (0..1 both ways, from the bottom left).
  glm::vec2 ViewportOf(Game::Car::CarFacade& car) {
    return glm::vec2(GameCamera().WorldToViewportPoint(car.car->Body()->Transform().Position()));
  }

  // Both cars and the rope between them are in the picture, above the dial and the boost bar at the
  // bottom of the screen and inside its sides.
  void ExpectBothCarsFramed(const char* moment) {
    for (auto* car : {playerCar, opponentCar}) {
      const glm::vec2 at = ViewportOf(*car);
      EXPECT_TRUE(at.x > 0.1f && at.x < 0.9f && at.y > 0.3f && at.y < 0.95f)
          << moment << ": " << car->GameObject().Name() << " at " << at.x << ", " << at.y;
    }
    EXPECT_GT(Shown(Meshes(playerCar->car->GameObject()), OnScreen(Meshes(playerCar->car->GameObject())), "player"), 400)
        << moment << ": the player's car";
    EXPECT_GT(Shown(Meshes(opponentCar->car->GameObject()), OnScreen(Meshes(opponentCar->car->GameObject())), "opponent"),
              200)
        << moment << ": the opponent's car";
    auto& rope = facade->rope->GameObject();
    EXPECT_GT(Shown(Meshes(rope), OnScreen(Meshes(rope)), "rope"), 30) << moment << ": the rope between the cars";
  }

  // The road beside the line, between the cars: the map's asphalt, lit, not the sky or the land.
  void ExpectRoad(const Frame& frame, const char* moment) {
    const glm::vec3 beside = facade->CurrentFinishPosition() + glm::vec3(-3.0f, 0.0f, 2.0f);
    const glm::vec3 screen = GameCamera().WorldToScreenPoint(beside);
    auto asphalt = [](Color c) {
      return std::abs(c.r - c.g) < 0.06f && std::abs(c.g - c.b) < 0.08f && c.r > 0.12f && c.r < 0.6f;
    };
    EXPECT_GT(frame.Count(Rect{screen.x - 3, screen.y - 3, 7, 7}, asphalt), 30) << moment << ": the road";
  }

  // The window's pixels at the bottom of the screen: the dial at the right, the boost bar across.
  void ExpectHudWindow(SceneObject& window, const Rect& area, int atLeast, const char* label) {
    EXPECT_GT(Shown(Graphics(window), area, label), atLeast) << label;
  }
  Rect DialArea() const { return {kWidth * 0.6f, 0.0f, kWidth * 0.4f, kHeight * 0.35f}; }
  Rect BoostBarArea() const { return {0.0f, 0.0f, static_cast<float>(kWidth), kHeight * 0.12f}; }

  // Pixels of the camera's background colour: none where the camera looks down on the road, unless
  // something draws over its picture or leaves holes in it.
  int Background(const Frame& frame) {
    const Color clear = GameCamera().backgroundColor;
    return frame.Count(frame.Whole(), [&](Color c) { return Frame::Near(c, clear, 0.03f); });
  }
};

TEST_F(DuelFightDrawingTest, AFightIsFilmedFromTheStartThroughThePullToTheTrap) {
  BuildScene();
  ASSERT_TRUE(UntilReady());
  // The start camera flies in and lands where the pull is filmed from.
  Steps(150);
  ASSERT_FALSE(Game::Gameplay::StartCameraAnimation::isAnimating());
  auto* speedometer = built[2]->GetComponentInChildren<Game::UI::Speedometer>();
  auto* booster = Game::UI::BoosterWindow::Instance();
  ASSERT_NE(speedometer, nullptr);
  ASSERT_NE(booster, nullptr);
  auto* trap = CurrentTrap();
  ASSERT_NE(trap, nullptr) << "the first fight's trap waits at its line";

  const Frame start = StepAndCapture(kStep, "start");
  EXPECT_LT(Background(start), start.Width() * start.Height() / 100) << "the start view is the road seen from above";
  ExpectRoad(start, "start");
  ExpectBothCarsFramed("start");
  ExpectHudWindow(speedometer->GameObject(), DialArea(), 1000, "dial");
  EXPECT_GT(Shown(Meshes(trap->GameObject()), OnScreen(Meshes(trap->GameObject())), "trap"), 30)
      << "the trap waits behind the line";

  GameTesting::ScreensStandIn screens(*facade);
  SetPlayerEngine(15);
  screens.Play();
  Steps(100);
  const Frame pull = StepAndCapture(kStep, "pull");
  EXPECT_LT(Background(pull), pull.Width() * pull.Height() / 100);
  ExpectRoad(pull, "pull");
  ExpectBothCarsFramed("pull");
  ExpectHudWindow(speedometer->GameObject(), DialArea(), 1000, "dial");
  ExpectHudWindow(booster->GameObject(), BoostBarArea(), 1000, "boost bar");

  bool played = false;
  Connection firing = Game::Trap::TrapBase::Played.Connect([&] { played = true; });
  ASSERT_TRUE(StepUntil([&] { return versus->IsCarReachedLine(); }, 90.0));
  ASSERT_TRUE(versus->IsPlayerWon());
  ASSERT_TRUE(StepUntil([&] { return played; }, 5.0)) << "the trap goes off";
  Steps(10);
  const Frame ending = StepAndCapture(kStep, "ending");
  ASSERT_GT(ending.Width(), 0);
  std::vector<Behaviour*> trapDrawers = Meshes(trap->GameObject());
  for (auto* particles : Drawers<ParticleSystem>(trap->GameObject())) trapDrawers.push_back(particles);
  const glm::vec3 line = GameCamera().WorldToScreenPoint(trap->Transform().Position());
  EXPECT_GT(Shown(trapDrawers, Rect{line.x - 80, line.y - 80, 160, 160}, "trap-going-off"), 200)
      << "the trap goes off at the line";
}

}  // namespace
}  // namespace Engine::Testing

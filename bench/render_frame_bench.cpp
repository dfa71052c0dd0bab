// Frame cost of the renderer for a scene shaped like the duel: two cars on wheels in the car paint,
// a road of chunks with posts beside it, a sun with shadows and fog, 500 particles, two trails and an
// interface of panels, icons and labels. Measured twice: gathering the frame alone (headless, what
// every frame pays), and gathering plus drawing into a window and presenting it, which needs a
// display (run under xvfb-run; without one it says so and skips).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/console.h"
#include "engine/input/screen.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/window/window.h"

namespace {

using namespace Engine;

// Both the screen size the interface is laid out for and the window that is drawn into use these
// numbers, so the two benchmarks work on the same layout.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kChunks = 12;
constexpr int kParticles = 500;

// The new object is parented with the keep-world-pose argument false and then placed, so position
// is relative to the parent. Mesh and material are shared pointers: parts given the same ones
// share them instead of copying. The part is returned so that the caller can still turn it, as the
// wheels need.
SceneObject& Part(SceneObject& parent, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                  glm::vec3 position) {
  auto& part = SceneObject::Create("Part");
  part.Transform().SetParent(&parent.Transform(), false);
  part.Transform().SetLocalPosition(position);
  part.AddComponent<MeshFilter>().SetSharedMesh(mesh);
  part.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  return part;
}

// The meshes are static, so they are built on the first call and reused by both cars and by later
// scenes. The materials are made per call because the colour lives in the material; one shared
// between the cars would show the last paint on both.
void Car(float z, float yaw, Color paint) {
  static const auto body = Mesh::CreateBox({1.8f, 0.8f, 4.0f});
  static const auto wheel = Mesh::CreateCylinder(16, 0.45f, 0.3f);
  auto material = std::make_shared<Material>("Car/Paint");
  material->SetMainColor(paint);
  auto tyres = std::make_shared<Material>();
  tyres->SetMainColor({0.1f, 0.1f, 0.1f});
  auto& car = SceneObject::Create("Car");
  car.Transform().SetPosition({0, 0, z});
  car.Transform().SetEulerAngles({0, yaw, 0});
  Part(car, body, material, {0, 0.85f, 0});
  for (float x : {-0.9f, 0.9f}) {
    for (float along : {-1.3f, 1.3f}) {
      // The wheel's radius of 0.45 equals its height above the car's origin, so it just touches
      // the road at y 0. The 90 degree turn about z lays the cylinder along x, as an axle runs.
      Part(car, wheel, tyres, {x, 0.45f, along}).Transform().SetEulerAngles({0, 0, 90});
    }
  }
  auto& trail = car.AddComponent<TrailRenderer>();
  trail.startWidth = 0.3f;
  trail.endWidth = 0.0f;
}

void Road() {
  static const auto chunk = Mesh::CreateBox({8, 0.2f, 20});
  static const auto post = Mesh::CreateBox({0.3f, 2, 0.3f});
  auto asphalt = std::make_shared<Material>();
  asphalt->SetMainColor({0.3f, 0.3f, 0.32f});
  auto paint = std::make_shared<Material>();
  paint->SetMainColor({0.9f, 0.8f, 0.2f});
  auto& road = SceneObject::Create("Road");
  for (int i = 0; i < kChunks; ++i) {
    // Chunks are 20 long and 20 apart, so they meet without gaps. With 12 of them, i - 6 runs from
    // -6 to 5 and the centres from z -120 to 100.
    const float z = static_cast<float>(i - kChunks / 2) * 20.0f;
    Part(road, chunk, asphalt, {0, -0.1f, z});
    // The road is 8 wide, so its edge is at 4 and the posts stand just outside it.
    for (float x : {-4.5f, 4.5f}) Part(road, post, paint, {x, 1, z});
  }
}

void Sparks() {
  auto& system = SceneObject::Create("Sparks").AddComponent<ParticleSystem>();
  system.main.maxParticles = kParticles;
  // Set before Emit, as new particles take their start values from here. One step of 1/60 s is far
  // below this lifetime, so the count holds while frames are measured.
  system.main.startLifetime = 100.0f;
  system.main.startSpeed = 2.0f;
  system.main.startSize = 0.2f;
  system.main.simulationSpace = ParticleSystemSimulationSpace::World;
  system.emission.enabled = false;
  system.Emit(kParticles);
}

void Interface() {
  auto& root = SceneObject::Create("Hud");
  root.AddComponent<Canvas>();
  auto& scaler = root.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // The same 9:16 shape as the 720 by 1280 screen, so width and height both give a scale of 2/3.
  scaler.referenceResolution = {1080, 1920};
  for (int i = 0; i < 24; ++i) {
    auto& panel = SceneObject::Create("Panel");
    panel.Transform().SetParent(&root.Transform(), false);
    auto& rect = EnsureRectTransform(panel);
    // Four columns and six rows: panel 5 is in column 1, row 1, at x -120 and y -560. The steps of
    // 240 and 140 leave gaps of 20 between panels.
    rect.SetAnchoredPosition({static_cast<float>(i % 4) * 240.0f - 360.0f, static_cast<float>(i / 4) * 140.0f - 700.0f});
    rect.SetSizeDelta({220, 120});
    panel.AddComponent<Image>().color = {0.1f, 0.2f, 0.4f, 0.8f};
    auto& label = SceneObject::Create("Label");
    label.Transform().SetParent(&panel.Transform(), false);
    EnsureRectTransform(label).SetSizeDelta({200, 50});
    auto& text = label.AddComponent<Text>();
    text.SetText("Level " + std::to_string(i + 1));
    text.Settings().fontSize = 36;
    text.color = Color::White();
  }
}

// The duel's scene in a fresh world, one frame stepped so that everything is laid out.
struct DuelScene {
  DuelScene() {
    Console::SetEcho(false);
    Screen::SetSize(kWidth, kHeight);
    auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.Transform().SetPosition({6, 5, -14});
    camera.Transform().LookAt({0, 0, 0});
    auto& sun = SceneObject::Create("Sun").AddComponent<Light>();
    sun.shadows = LightShadows::Soft;
    sun.Transform().SetEulerAngles({50, 30, 0});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogEndDistance(150);
    Road();
    Car(4, 0, {0.8f, 0.1f, 0.1f});
    Car(-4, 180, {0.1f, 0.3f, 0.8f});
    Sparks();
    Interface();
    world.StepFrame(1.0 / 60.0);
  }
  // Members are constructed before the constructor's body runs, so the world already exists when
  // the body creates its objects.
  World world;
};

void RenderFrameGather(benchmark::State& state) {
  DuelScene scene;
  // Nothing steps the world inside the loop, so each iteration gathers the same unchanged scene.
  for (auto _ : state) benchmark::DoNotOptimize(Renderer::BuildFrame());
}
BENCHMARK(RenderFrameGather)->Unit(benchmark::kMicrosecond);

void RenderFrameDrawnInAWindow(benchmark::State& state) {
  auto window = Window::Open({"render benchmark", kWidth, kHeight, false});
  if (!window) {
    state.SkipWithError("no display: run under xvfb-run to measure drawing");
    return;
  }
  {
    // The inner block destroys the scene before the window, which was opened first and must
    // outlive what draws into it.
    DuelScene scene;
    auto backend = GlRenderBackend::Create(*window);
    if (!backend) {
      state.SkipWithError("the OpenGL renderer could not start");
      return;
    }
    Renderer::SetBackend(std::move(backend));
    // One frame is drawn and presented untimed, to keep first-use work out of the measurement.
    Renderer::RenderNow();
    window->Present();
    for (auto _ : state) {
      Renderer::RenderNow();
      // Presenting waits for the frame to be drawn, so the time is the whole frame's.
      window->Present();
    }
    // The renderer holds the backend beyond this function's locals, so it is released here while
    // its window still exists.
    Renderer::SetBackend(nullptr);
  }
}
BENCHMARK(RenderFrameDrawnInAWindow)->Unit(benchmark::kMillisecond);

}  // namespace

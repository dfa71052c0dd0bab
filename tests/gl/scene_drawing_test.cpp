/*
 * Draws small 3D scenes in a real GL window and checks the pixels that come out. The fixture gives
 * the tests one camera on a plain background; a test adds its objects, lights or effects, steps
 * and captures a frame, then projects known world points through that camera to find the pixels to
 * probe. A captured frame is a still picture, so after a setting changes the test has to capture
 * again to see the effect. Fog, ambient light and shadow quality are set through static calls
 * rather than on an object, so they apply to the whole scene.
 */
#include "engine/particles/line_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "tests/gl/gl_test_support.h"

namespace Engine::Testing {
namespace {

// The clear colour, kept apart from the colours the tests give their objects, so that a probe that
// misses its object and hits the background fails.
constexpr Color kSky{0.2f, 0.3f, 0.5f, 1.0f};
// The line gets this one and the trail the cyan, so a mix-up of the two renderers would show.
constexpr Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

// Holds the camera and the helpers that build a scene and read it back by world position.
class SceneDrawingTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip or fatal failure inside the base SetUp returns from that function alone, so it has to
    // be checked here before anything is created. The test body does not run in that case, so the
    // null camera_ is not used.
    if (IsSkipped() || HasFatalFailure()) return;
    camera_ = &SceneObject::Create("Camera").AddComponent<Camera>();
    camera_->clearFlags = CameraClearFlags::SolidColor;
    camera_->backgroundColor = kSky;
    // Fog would tint the exact colours the probes expect, so tests start without it and the fog
    // test turns it on itself.
    RenderSettings::SetFog(false);
  }

  // An unlit material shows its colour whatever the lights do, so probes can compare with it
  // directly. A new material is made on every call, so changing one box's material leaves the
  // others alone.
  static std::shared_ptr<Material> Unlit(Color color) {
    auto material = std::make_shared<Material>("Unlit/Color");
    material->SetMainColor(color);
    return material;
  }

  // The position is the box's centre, so the face towards a camera looking along +z lies at
  // position.z - size.z / 2. Probes must use that depth: a box at z = 5 with size 1 is probed at
  // 4.5. Boxes given the same pointer share one material.
  MeshRenderer& Box(const std::string& name, glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material) {
    auto& object = SceneObject::Create(name);
    object.Transform().SetPosition(position);
    object.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateBox(size));
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
  }

  // Projects with the camera as it is now, not as it was at the capture, so the camera must not
  // move between the two. It reads whatever was drawn at that pixel: a nearer object in the way
  // gives its own colour.
  Color AtWorld(const Frame& frame, glm::vec3 world) const {
    const glm::vec3 screen = camera_->WorldToScreenPoint(world);
    return frame.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  // Not owned here; null until SetUp has passed its skip check.
  Camera* camera_ = nullptr;
};

TEST_F(SceneDrawingTest, LinearFogTurnsAFarObjectTowardsTheFogColour) {
  // The front faces lie at 5 - 0.5 = 4.5 and 45 - 4 = 41. With linear fog from 0 to 50 the share
  // of the object's own colour is (50 - distance) / 50, about 0.91 for the near box and 0.18 for
  // the far one. White keeps its green under green fog, so red is the channel that tells them
  // apart.
  Box("Near", {-1.5f, 0, 5}, glm::vec3(1.0f), Unlit(Color::White()));
  Box("Far", {12, 0, 45}, glm::vec3(8.0f), Unlit(Color::White()));
  RenderSettings::SetFog(true);
  RenderSettings::SetFogMode(FogMode::Linear);
  RenderSettings::SetFogColor(Color::Green());
  RenderSettings::SetFogStartDistance(0);
  RenderSettings::SetFogEndDistance(50);
  const Frame fogged = StepAndCapture();
  ASSERT_TRUE(fogged.image);
  const Color near = AtWorld(fogged, {-1.5f, 0, 4.5f});
  const Color far = AtWorld(fogged, {12, 0, 41});
  EXPECT_GT(near.r, 0.85f) << "a little fog at 4.5 of 50";
  EXPECT_LT(far.r, 0.3f) << "mostly fog at 41 of 50";
  EXPECT_GT(far.g, 0.95f);
  EXPECT_TRUE(Frame::Near(AtWorld(fogged, {0, 8, 60}), kSky)) << "the background is not fogged";

  // The same point turning white again shows that the green came from the fog and not from the
  // box.
  RenderSettings::SetFog(false);
  EXPECT_TRUE(Frame::Near(AtWorld(StepAndCapture(), {12, 0, 41}), Color::White()));
}

TEST_F(SceneDrawingTest, APropertyBlockPaintsOneRendererAndTheSunLightsTheFacesItFaces) {
  // One lit material for both boxes: the block set on the left renderer must not leak into the
  // right one through it.
  auto paint = std::make_shared<Material>();
  paint->SetMainColor(Color::White());
  auto& left = Box("Left", {-1.2f, 0, 5}, glm::vec3(1.5f), paint);
  Box("Right", {1.2f, 0, 5}, glm::vec3(1.5f), paint);
  MaterialPropertyBlock block;
  block.SetColor(Material::kColor, Color::Red());
  left.SetPropertyBlock(block);
  RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
  auto& sun = SceneObject::Create("Sun").AddComponent<Light>();
  sun.Transform().SetRotation(glm::quat(1, 0, 0, 0));  // shining along +z, onto the faces the camera sees

  const Frame lit = StepAndCapture();
  ASSERT_TRUE(lit.image);
  const Color red = AtWorld(lit, {-1.2f, 0, 4.25f});
  const Color white = AtWorld(lit, {1.2f, 0, 4.25f});
  // Ambient light alone would give 0.2, so a full red within 0.05 needs the sun as well.
  EXPECT_TRUE(Frame::Near(red, Color::Red(), 0.05f)) << "ambient plus the full sun, in the block's red";
  EXPECT_TRUE(Frame::Near(white, Color::White(), 0.05f)) << "the shared material is untouched";

  sun.Transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // along +x: grazing
  // The visible faces look along -z, at right angles to a light along +x, so the sun adds nothing
  // to them.
  const Color grazed = AtWorld(StepAndCapture(), {1.2f, 0, 4.25f});
  EXPECT_TRUE(Frame::Near(grazed, Color(0.2f, 0.2f, 0.2f), 0.05f)) << "the front faces get the ambient light alone";
}

TEST_F(SceneDrawingTest, AMaterialShowsItsMainTextureAtItsOffset) {
  // Two texels, red then blue, written from the CPU like a video frame.
  auto texture = std::make_shared<RenderTexture>(2, 1);
  // RGBA bytes, four to a texel.
  const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
  ASSERT_TRUE(texture->WritePixels(pixels));
  auto material = Unlit(Color::White());
  material->SetTexture(Material::kMainTexture, texture);
  Box("Screen", {0, 0, 3}, {2.0f, 1.0f, 0.1f}, material);

  // Probed at the texel centres (u = 0.25 and 0.75), where filtering gives each texel unmixed.
  const Frame plain = StepAndCapture();
  ASSERT_TRUE(plain.image);
  EXPECT_TRUE(Frame::Near(AtWorld(plain, {-0.5f, 0, 2.95f}), Color::Red(), 0.1f));
  EXPECT_TRUE(Frame::Near(AtWorld(plain, {0.5f, 0, 2.95f}), Color::Blue(), 0.1f));

  // The box spans x from -1 to 1, so x = -0.5 is u = 0.25, which the offset moves to 0.75, the
  // blue texel. At x = 0.5, u goes from 0.75 to 1.25 and wraps round to 0.25, the red one.
  material->SetMainTextureOffset({0.5f, 0.0f});  // half a turn: the halves swap, the texture repeats
  const Frame scrolled = StepAndCapture();
  EXPECT_TRUE(Frame::Near(AtWorld(scrolled, {-0.5f, 0, 2.95f}), Color::Blue(), 0.1f));
  EXPECT_TRUE(Frame::Near(AtWorld(scrolled, {0.5f, 0, 2.95f}), Color::Red(), 0.1f));
}

TEST_F(SceneDrawingTest, TheSunCastsShadowsWhereTheQualityLevelHasThem) {
  camera_->Transform().SetPosition({0, 6, -6});
  camera_->Transform().LookAt({0, 0, 2});
  auto ground = std::make_shared<Material>();
  ground->SetMainColor(Color::White());
  // Half a unit down with a height of 1 puts the top of the ground at y = 0, the height of the
  // ground probes.
  Box("Ground", {0, -0.5f, 2}, {20, 1, 20}, ground);
  Box("Caster", {0, 2, 2}, {2, 0.5f, 2}, ground);
  RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
  auto& sun = SceneObject::Create("Sun").AddComponent<Light>();
  sun.Transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // straight down
  sun.shadows = LightShadows::Hard;

  QualitySettings::SetQualityLevel(3);
  const Frame shadowed = StepAndCapture();
  ASSERT_TRUE(shadowed.image);
  // The caster covers x from -1 to 1 and z from 1 to 3, so with the light straight down z = 1.1 is
  // just inside its shadow. The camera sees that spot beneath the caster: its line of sight is
  // already below the caster's underside at y = 1.75 before reaching z = 1. The open probe at x =
  // 3.5 is well outside.
  const Color under = AtWorld(shadowed, {0, 0, 2 - 0.9f});
  const Color open = AtWorld(shadowed, {3.5f, 0, 2});
  EXPECT_TRUE(Frame::Near(open, Color::White(), 0.05f)) << "lit ground";
  EXPECT_TRUE(Frame::Near(under, Color(0.2f, 0.2f, 0.2f), 0.05f)) << "in the caster's shadow: ambient alone";

  QualitySettings::SetQualityLevel(0);  // the lowest level draws no shadows
  EXPECT_TRUE(Frame::Near(AtWorld(StepAndCapture(), {0, 0, 2 - 0.9f}), Color::White(), 0.05f));
}

TEST_F(SceneDrawingTest, ParticlesAppearWhereTheyAreEmittedInTheirColour) {
  auto& system = SceneObject::Create("Sparks").AddComponent<ParticleSystem>();
  system.emission.enabled = false;  // only what the test emits
  system.main.startSpeed = 0.0f;
  system.main.startLifetime = 10.0f;
  system.main.startSize = 0.6f;
  system.main.startColor = Color::Yellow();
  system.main.simulationSpace = ParticleSystemSimulationSpace::World;
  // With no shape and no starting speed, the particles stay together at the emitter, so one small
  // square can hold them all.
  system.shape.enabled = false;
  system.Transform().SetPosition({2, 1, 8});
  world_.StepFrame(0.02);
  system.Emit(20);

  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  const glm::vec3 at = camera_->WorldToScreenPoint({2, 1, 8});
  const auto yellow = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b < 0.2f; };
  // Must hold for the count below to mean anything: with no yellow drawn at all, both counts would
  // be 0 and equal.
  EXPECT_TRUE(yellow(frame.At(static_cast<int>(at.x), static_cast<int>(at.y))));
  EXPECT_EQ(frame.Count({at.x - 12, at.y - 12, 24, 24}, yellow), frame.Count(frame.Whole(), yellow))
      << "every yellow pixel is round the emitter";
}

TEST_F(SceneDrawingTest, LinesAndTrailsDrawTheirColoursAlongTheirPoints) {
  auto& line = SceneObject::Create("Line").AddComponent<LineRenderer>();
  const glm::vec3 ends[] = {{-3, -1.5f, 10}, {3, -1.5f, 10}};
  line.SetPositions(ends);
  line.startWidth = line.endWidth = 0.4f;
  line.startColor = line.endColor = kMagenta;

  auto& mover = SceneObject::Create("Mover");
  auto& trail = mover.AddComponent<TrailRenderer>();
  trail.startWidth = trail.endWidth = 0.4f;
  trail.startColor = trail.endColor = kCyan;
  trail.minVertexDistance = 0.05f;
  // The trail is built from the object's movement, so the mover is stepped through the frames
  // instead of being placed at the end. It goes from x = -3 to 3 in moves of 0.6, well over the
  // minimum vertex distance of 0.05.
  for (int i = 0; i <= 10; ++i) {
    mover.Transform().SetPosition({-3.0f + 0.6f * static_cast<float>(i), 1.5f, 10});
    world_.StepFrame(0.02);
  }

  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  for (float x : {-2.5f, 0.0f, 2.5f}) {
    EXPECT_TRUE(Frame::Near(AtWorld(frame, {x, -1.5f, 10}), kMagenta, 0.1f)) << x;
    EXPECT_TRUE(Frame::Near(AtWorld(frame, {x, 1.5f, 10}), kCyan, 0.1f)) << x;
  }
  EXPECT_TRUE(Frame::Near(AtWorld(frame, {0, 0, 10}), kSky)) << "nothing between them";
}

TEST_F(SceneDrawingTest, CamerasClearAsTheySayAndDrawOnlyTheLayersTheyCull) {
  camera_->backgroundColor = Color::Red();
  auto& overlay = SceneObject::Create("Overlay").AddComponent<Camera>();
  // The higher depth draws later, over the first camera's picture. Both cameras keep the same
  // default placement, so AtWorld, which projects through the first, also fits what the overlay
  // draws.
  overlay.depth = 1;
  overlay.clearFlags = CameraClearFlags::Depth;  // keeps the first camera's picture
  overlay.cullingMask = 1u << 0;
  Box("Hidden from the overlay", {-1.5f, 0, 5}, glm::vec3(1.0f), Unlit(Color::Blue())).GameObject().SetLayer(5);
  Box("Seen by both", {1.5f, 0, 5}, glm::vec3(1.0f), Unlit(Color::Green()));
  // The first camera takes layer 5 alone, so the green box, left on the default layer, can reach
  // the picture only through the overlay.
  camera_->cullingMask = 1u << 5;

  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  EXPECT_TRUE(Frame::Near(frame.At(2, 2), Color::Red()));
  EXPECT_TRUE(Frame::Near(AtWorld(frame, {-1.5f, 0, 4.5f}), Color::Blue())) << "drawn by the first camera";
  EXPECT_TRUE(Frame::Near(AtWorld(frame, {1.5f, 0, 4.5f}), Color::Green())) << "drawn by the overlay camera";
}

TEST_F(SceneDrawingTest, TheCarPaintTakesEachPartsColourByTheMeshMask) {
  auto mesh = Mesh::CreateBox(glm::vec3(1.0f));
  // Left half of the vertices are hood (red channel), the right half plain body.
  std::vector<Color> masks;
  // One mask per vertex, in the mesh's own vertex order.
  for (const auto& vertex : mesh->Vertices()) masks.push_back(vertex.x < 0 ? Color(1, 0, 0, 0) : Color(0, 0, 0, 0));
  mesh->SetColors(masks);
  auto paint = std::make_shared<Material>("Car/Paint");
  auto& car = SceneObject::Create("Car");
  car.Transform().SetPosition({0, 0, 2});
  car.AddComponent<MeshFilter>().SetSharedMesh(mesh);
  auto& renderer = car.AddComponent<MeshRenderer>();
  renderer.SetSharedMaterial(paint);
  MaterialPropertyBlock block;
  block.SetColor(Material::kColor, Color::Red());
  block.SetColor("_HoodColor", Color::Green());
  renderer.SetPropertyBlock(block);
  RenderSettings::SetAmbientLight(Color::White());  // no sun: the paint shows as it is

  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  // The mask blends across the front face from 1 at x = -0.5 to 0 at x = 0.5, so the probes sit
  // near the edges: at -0.45 it is about 0.95 and at 0.45 about 0.05, close enough to pure colours
  // for the tolerance of 0.1.
  EXPECT_TRUE(Frame::Near(AtWorld(frame, {-0.45f, 0, 1.5f}), Color::Green(), 0.1f)) << "the hood";
  EXPECT_TRUE(Frame::Near(AtWorld(frame, {0.45f, 0, 1.5f}), Color::Red(), 0.1f)) << "the body";
}

}  // namespace
}  // namespace Engine::Testing

/*
 * Checks the frame description that the renderer builds from the scene, without drawing anything.
 * Each test sets up components, steps the world where they need time to pass, calls BuildFrame and
 * inspects the resulting lists of draws, views, lights, particles, ribbons and canvases. The last
 * tests work without a scene: they cover the frustum test for boxes and the functions that turn
 * billboards and ribbons into triangles facing the camera. Expected values are worked out by hand
 * from the settings, so changing a setting means working out its results again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/particles/line_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/camera_facing.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/render_texture.h"
#include "engine/text/shared_font_atlas.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

class RenderFrameTest : public WorldTest {
 protected:
  // Without a material the renderer is left with a null one, which the first test uses to reach
  // the default shader.
  MeshRenderer& Box(const std::string& name, glm::vec3 position, std::shared_ptr<Material> material = nullptr) {
    auto& object = SceneObject::Create(name);
    object.Transform().SetPosition(position);
    object.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateBox());
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
  }
};

TEST_F(RenderFrameTest, DrawsReadTheBlockBeforeTheMaterialAndCarryBoundsLayerAndShadows) {
  auto material = std::make_shared<Material>("Car/Paint");
  material->SetMainColor(Color::Blue());
  material->SetFloat("_HoodFade", 0.25f);
  material->SetTextureScale(Material::kMainTexture, {2, 3});
  auto& painted = Box("Painted", {4, 0, 0}, material);
  painted.GameObject().SetLayer(7);
  painted.shadowCastingMode = ShadowCastingMode::ShadowsOnly;
  painted.receiveShadows = false;
  MaterialPropertyBlock block;
  block.SetColor("_HoodColor", Color::Red());
  block.SetTextureOffset(Material::kMainTexture, {0.5f, 0});
  painted.SetPropertyBlock(block);
  Box("Plain", {0, 0, 0});
  Box("Off", {0, 0, 0}).SetEnabled(false);

  const auto frame = Renderer::BuildFrame();
  ASSERT_EQ(frame.draws.size(), 2u) << "the disabled renderer is left out";
  const auto& draw = frame.draws[0];
  EXPECT_EQ(draw.Shader(), "Car/Paint");
  EXPECT_EQ(draw.color, Color::Blue());
  EXPECT_EQ(draw.GetColor("_HoodColor"), Color::Red()) << "from the block";
  EXPECT_FLOAT_EQ(draw.GetFloat("_HoodFade"), 0.25f) << "not in the block: the material's";
  EXPECT_EQ(draw.GetColor("_Body1Color", Color::Green()), Color::Green()) << "in neither: the fallback";
  // Offset and scale are looked up separately: the block sets only the offset, so the scale still
  // comes from the material.
  EXPECT_EQ(draw.TextureOffset(Material::kMainTexture), glm::vec2(0.5f, 0));
  EXPECT_EQ(draw.TextureScale(Material::kMainTexture), glm::vec2(2, 3));
  // A unit box reaches 0.5 from its centre on each axis, and the centre follows the object to x =
  // 4.
  EXPECT_EQ(draw.bounds, (Bounds{{4, 0, 0}, {0.5f, 0.5f, 0.5f}}));
  EXPECT_EQ(draw.layer, 7);
  // ShadowsOnly has to set both flags, since such an object still casts a shadow although it is
  // not itself seen.
  EXPECT_TRUE(draw.castShadows && draw.shadowsOnly);
  EXPECT_FALSE(draw.receiveShadows);

  const auto& plain = frame.draws[1];
  EXPECT_EQ(plain.Shader(), Material::kDefaultShader) << "no material draws the default shader";
  EXPECT_EQ(plain.color, Color::White());
  EXPECT_EQ(plain.GetTexture(Material::kMainTexture), nullptr);

  block.SetColor("_HoodColor", Color::Green());
  EXPECT_EQ(draw.GetColor("_HoodColor"), Color::Red()) << "the frame holds the block it was built with";
}

TEST_F(RenderFrameTest, ViewsCarryWhatTheCamerasSayAndLightsTheirShadows) {
  auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
  // Bit n stands for layer n, so 0b101 shows layers 0 and 2 and hides layer 1.
  camera.cullingMask = 0b101;
  camera.farClipPlane = 250;
  camera.Transform().SetPosition({1, 2, 3});
  auto& sun = SceneObject::Create("Sun").AddComponent<Light>();
  sun.shadows = LightShadows::Soft;
  sun.shadowStrength = 1.5f;
  // A point light is added only to be left out: the frame must end up with the sun alone, which
  // keeps the default directional type.
  SceneObject::Create("Lamp").AddComponent<Light>().type = LightType::Point;
  const auto frame = Renderer::BuildFrame();
  ASSERT_EQ(frame.views.size(), 1u);
  EXPECT_TRUE(frame.views[0].Sees(0));
  EXPECT_FALSE(frame.views[0].Sees(1));
  EXPECT_TRUE(frame.views[0].Sees(2));
  EXPECT_FALSE(frame.views[0].Sees(40)) << "no such layer";
  EXPECT_EQ(frame.views[0].position, glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(frame.views[0].farClip, 250);
  ASSERT_EQ(frame.lights.size(), 1u) << "directional lights only";
  EXPECT_TRUE(frame.lights[0].shadows && frame.lights[0].softShadows);
  EXPECT_FLOAT_EQ(frame.lights[0].shadowStrength, 1.0f) << "clamped";
}

TEST_F(RenderFrameTest, ParticlesBecomeBillboardsWithTheirFrameColourAndSize) {
  auto& system = SceneObject::Create("Sparks").AddComponent<ParticleSystem>();
  system.emission.enabled = false;  // only what the test emits
  // With no speed and no shape the particle stays at the emitter, so its position can be compared
  // exactly.
  system.main.startSpeed = 0.0f;
  system.main.startLifetime = 2.0f;
  system.main.startSize = 2.0f;
  system.main.startColor = Color::Red();
  system.shape.enabled = false;
  system.textureSheetAnimation.enabled = true;
  system.textureSheetAnimation.numTilesX = 2;
  system.textureSheetAnimation.numTilesY = 2;
  system.colorOverLifetime.enabled = true;
  // The first list, the colour keys, is empty. The second holds alpha and time pairs, fading from
  // 1 at birth to 0 at death.
  system.colorOverLifetime.color = Gradient({}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  system.sizeOverLifetime.enabled = true;
  system.sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 0);
  auto material = std::make_shared<Material>("Particles/Additive");
  material->SetColor("_TintColor", Color::Green());
  auto texture = std::make_shared<RenderTexture>(4, 4);
  material->SetTexture(Material::kMainTexture, texture);
  system.renderer.material = material;
  system.Transform().SetPosition({0, 5, 0});
  world_.StepFrame(0.02);
  system.Emit(1);
  // 30 steps of 0.02 s make 0.6 s of a 2 s lifetime, the 0.3 that the size, alpha and tile below
  // follow from.
  world_.StepFrames(30, 0.02);  // 0.3 of its life

  auto frame = Renderer::BuildFrame();
  ASSERT_EQ(frame.particles.size(), 1u);
  const auto& drawn = frame.particles[0];
  ASSERT_EQ(drawn.billboards.size(), 1u);
  const auto& billboard = drawn.billboards[0];
  EXPECT_EQ(billboard.position, glm::vec3(0, 5, 0)) << "local simulation, carried into the world";
  // The size curve has fallen to 1 - 0.3 = 0.7, and 0.7 of the start size 2 is 1.4. The alpha
  // falls the same way to 0.7.
  EXPECT_NEAR(billboard.size, 1.4f, 1e-4f);
  EXPECT_NEAR(billboard.color.a, 0.7f, 1e-4f);
  // Frame 1 of 4 at 0.3 of the life: the top row's right tile (rows count from the top).
  EXPECT_EQ(billboard.uv, (Rect{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(drawn.tint, Color::Green());
  EXPECT_EQ(drawn.texture.texture, texture);
  // Half the billboard's current size of 1.4, so the bounds cover the drawn square and not just
  // the particle's centre.
  EXPECT_NEAR(drawn.bounds.extents.x, 0.7f, 1e-4f);
  EXPECT_EQ(drawn.bounds.center, glm::vec3(0, 5, 0));

  // The particle is still alive here, so the list is empty because of the renderer's switch and
  // not for lack of particles.
  system.renderer.enabled = false;
  EXPECT_TRUE(Renderer::BuildFrame().particles.empty());
}

TEST_F(RenderFrameTest, TrailsRunFromTheObjectBackAndLinesAlongTheirPoints) {
  auto& mover = SceneObject::Create("Mover");
  auto& trail = mover.AddComponent<TrailRenderer>();
  trail.startWidth = 1.0f;
  trail.endWidth = 0.0f;
  trail.startColor = Color::White();
  trail.endColor = Color::Clear();
  // Each step lays one trail point where the object stands, at z = 0, 1 and 2.
  for (float z : {0.0f, 1.0f, 2.0f}) {
    mover.Transform().SetPosition({0, 0, z});
    world_.StepFrame(0.02);
  }
  mover.Transform().SetPosition({0, 0, 2.5f});  // moved since the last point was laid
  auto& line = SceneObject::Create("Line").AddComponent<LineRenderer>();
  const glm::vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  line.SetPositions(points);
  line.loop = true;

  const auto frame = Renderer::BuildFrame();
  ASSERT_EQ(frame.ribbons.size(), 2u);
  const auto& ribbon = frame.ribbons[0];
  EXPECT_THAT(ribbon.points, ElementsAre(glm::vec3(0, 0, 2.5f), glm::vec3(0, 0, 2), glm::vec3(0, 0, 1), glm::vec3(0, 0, 0)));
  // Widths are spread by point number, not by distance: four points give 1, 2/3, 1/3 and 0. By
  // distance the second would be 0.8, as it lies 0.5 along a trail of 2.5.
  EXPECT_THAT(ribbon.widths, ElementsAre(FloatNear(1.0f, 1e-6f), FloatNear(2.0f / 3.0f, 1e-6f), FloatNear(1.0f / 3.0f, 1e-6f),
                                         FloatNear(0.0f, 1e-6f)));
  EXPECT_EQ(ribbon.colors.back(), Color::Clear());
  EXPECT_TRUE(frame.ribbons[1].loop);
  // The closing point is not added to the list. The loop flag carries it, and AppendRibbon adds
  // the last stretch.
  EXPECT_EQ(frame.ribbons[1].points.size(), 3u);
  EXPECT_EQ(frame.ribbons[1].bounds, Bounds::FromMinMax({-0.5f, -0.5f, -0.5f}, {1.5f, 1.5f, 0.5f}))
      << "the points widened by half the line's width";
}

TEST_F(RenderFrameTest, InterfaceAndWorldTextsComeWithTheAtlasTheyDrawFrom) {
  auto& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>();
  auto& image = SceneObject::Create("Image");
  image.Transform().SetParent(&canvas.Transform(), false);
  image.AddComponent<Image>();
  world_.StepFrame(0.02);
  auto frame = Renderer::BuildFrame();
  ASSERT_EQ(frame.canvases.size(), 1u);
  EXPECT_EQ(frame.glyphAtlas, nullptr) << "no text, no atlas";

  auto& sign = SceneObject::Create("Sign").AddComponent<TextMesh>();
  sign.SetText("Hi");
  frame = Renderer::BuildFrame();
  // The world text arrives as a canvas of its own, after the interface canvas, so both kinds share
  // one list.
  ASSERT_EQ(frame.canvases.size(), 2u);
  EXPECT_EQ(frame.canvases[1].space, CanvasSpace::World);
  ASSERT_NE(frame.glyphAtlas, nullptr);
  EXPECT_GT(frame.glyphAtlas->GlyphCount(), 0u);
}

TEST_F(RenderFrameTest, AWorldTextsInlineSpriteTakesItsAssetsTint) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<TextureImage>();
  auto asset = std::make_shared<TextSpriteAsset>();
  asset->sprites = {sprite};
  // Tints pair with sprites by index, so the sprite numbered 0 in the text takes the first tint.
  asset->tints = {Color::Green()};
  auto& sign = SceneObject::Create("Sign").AddComponent<TextMesh>();
  sign.spriteAsset = asset;
  sign.SetText("<sprite=0>");
  const auto frame = Renderer::BuildFrame();
  ASSERT_EQ(frame.canvases.size(), 1u);
  // One sprite is one quad. Checking the count first keeps the loop below from passing on an empty
  // list.
  ASSERT_EQ(frame.canvases[0].vertices.size(), 4u);
  for (const auto& vertex : frame.canvases[0].vertices) EXPECT_EQ(vertex.color, Color::Green());
}

TEST_F(RenderFrameTest, TextsFillTheirGlyphsAgainAfterTheAtlasStartsOver) {
  auto& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>();
  auto& object = SceneObject::Create("Label");
  object.Transform().SetParent(&canvas.Transform(), false);
  EnsureRectTransform(object).SetSizeDelta({200, 50});
  auto& label = object.AddComponent<Text>();
  label.SetText("ab");
  label.Settings().fontSize = 20;
  world_.StepFrame(0.02);
  const auto before = label.BuildMesh();
  // Two letters at four corners each. Vertices 0 and 2 are opposite corners of the first letter,
  // so a rising u means it has a real area in the atlas.
  ASSERT_EQ(before.vertices.size(), 8u);
  EXPECT_GT(before.vertices[2].uv.x, before.vertices[0].uv.x) << "the glyphs have their places";

  // Emptying the atlas drops the places that the first mesh's uvs point to. Building again has to
  // ask for both glyphs anew, not reuse the remembered places.
  SharedFontAtlas::Current()->Clear();
  const auto after = label.BuildMesh();
  EXPECT_EQ(SharedFontAtlas::Current()->GlyphCount(), 2u) << "filled again";
  EXPECT_GT(after.vertices[2].uv.x, after.vertices[0].uv.x);
}

struct FrustumCase {
  const char* name;
  Bounds box;
  bool seen;
};

TEST(FrustumTest, LeavesOutOnlyWhatLiesWhollyOutsideOnePlane) {
  // A camera at the origin looking along +z, 90 degrees wide and high, seeing 1 to 100 ahead.
  const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
  // The camera sits at the origin unturned, so its view matrix is the identity and the projection
  // alone serves as the combined matrix.
  const Frustum frustum = Frustum::FromViewProjection(projection);
  // The second vector holds half extents, so most boxes are 2 wide. The sides lie where |x| or |y|
  // equals z: at z = 10 the right side is at x = 10, which a box from 9.5 to 11.5 crosses and one
  // from 29 to 31 does not.
  const FrustumCase cases[] = {
      {"ahead", {{0, 0, 10}, glm::vec3(1)}, true},
      {"behind", {{0, 0, -10}, glm::vec3(1)}, false},
      {"beyond the far plane", {{0, 0, 120}, glm::vec3(1)}, false},
      {"straddling the far plane", {{0, 0, 100}, glm::vec3(1)}, true},
      {"off to the right", {{30, 0, 10}, glm::vec3(1)}, false},
      {"just touching the right side", {{10.5f, 0, 10}, glm::vec3(1)}, true},
      {"above", {{0, 15, 10}, glm::vec3(1)}, false},
      {"round the camera", {{0, 0, 0}, glm::vec3(5)}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(frustum.Intersects(c.box), c.seen) << c.name;
}

TEST(CameraFacingTest, BillboardsLieInTheViewPlaneTurnedByTheirRotation) {
  // A camera turned to look along +x: its right is -z, its up +y.
  const glm::mat4 view = glm::inverse(glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))));
  RenderFrame::Particles particles;
  // The values are position, size, rotation in degrees, colour and uv rectangle. A size of 2 puts
  // the edges 1 from the centre.
  particles.billboards.push_back({{5, 0, 0}, 2.0f, 0.0f, Color::Red(), {0, 0, 1, 1}});
  particles.billboards.push_back({{5, 0, 0}, 2.0f, 90.0f, Color::Red(), {0, 0, 1, 1}});
  std::vector<RenderFrame::Vertex> vertices;
  std::vector<std::uint32_t> indices;
  CameraFacing::AppendBillboards(particles, view, vertices, indices);
  // Each billboard takes four vertices and six indices, so the second one's corners start at
  // vertex 4.
  ASSERT_EQ(vertices.size(), 8u);
  EXPECT_EQ(indices.size(), 12u);
  const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-5f; };
  EXPECT_TRUE(near(vertices[0].position, {5, -1, 1})) << "bottom-left: left of a camera facing +x is +z";
  EXPECT_TRUE(near(vertices[2].position, {5, 1, -1}));
  for (const auto& vertex : vertices) EXPECT_FLOAT_EQ(vertex.position.x, 5.0f) << "every corner in the view plane";
  // In the camera's right and up axes, the corner (-1, -1) turns counterclockwise to (1, -1).
  // Right is -z here, so that is z = -1.
  EXPECT_TRUE(near(vertices[4].position, {5, -1, -1})) << "a quarter turn takes the bottom-left corner to the bottom right";
}

TEST(CameraFacingTest, RibbonsWidenAcrossTheLineTowardsTheViewer) {
  RenderFrame::Ribbon ribbon;
  ribbon.points = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
  ribbon.widths = {2.0f, 1.0f};  // a short list repeats its last width
  std::vector<RenderFrame::Vertex> vertices;
  std::vector<std::uint32_t> indices;
  CameraFacing::AppendRibbon(ribbon, {2, 10, 0}, vertices, indices);  // seen from above
  // Two vertices per point, one on each side of the line, and six indices for each of the two
  // stretches between points.
  ASSERT_EQ(vertices.size(), 6u);
  EXPECT_EQ(indices.size(), 12u);
  EXPECT_NEAR(std::abs(vertices[0].position.z - vertices[1].position.z), 2.0f, 1e-5f) << "widened across, in z";
  EXPECT_FLOAT_EQ(vertices[0].position.y, 0.0f) << "flat under a viewer above";
  // The third point has no width of its own and takes the last one listed, 1.
  EXPECT_NEAR(std::abs(vertices[4].position.z - vertices[5].position.z), 1.0f, 1e-5f);
  // The middle point lies 2 along a line of length 4. Across the line, v runs from 0 to 1 between
  // the two vertices of a point.
  EXPECT_FLOAT_EQ(vertices[2].uv.x, 0.5f) << "u runs along the length";
  EXPECT_FLOAT_EQ(vertices[1].uv.y, 1.0f);

  ribbon.loop = true;
  // The function adds to the lists it is given, so they are emptied to let the next count cover
  // this ribbon alone.
  vertices.clear();
  indices.clear();
  ribbon.points.push_back({2, 0, 2});
  CameraFacing::AppendRibbon(ribbon, {2, 10, 0}, vertices, indices);
  // Four points and the repeated first one make five pairs of vertices.
  EXPECT_EQ(vertices.size(), 10u) << "a loop comes back to its first point";

  // A single point has no direction to widen across, so nothing may be added, even with the loop
  // flag still set.
  ribbon.points.resize(1);
  vertices.clear();
  CameraFacing::AppendRibbon(ribbon, {2, 10, 0}, vertices, indices);
  EXPECT_TRUE(vertices.empty());
}

}  // namespace
}  // namespace Engine::Testing

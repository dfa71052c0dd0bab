/*
 * Drives the quality presets, the lighting settings and the hand-off of a frame to a render
 * backend through their static interfaces. The tests share WorldTest, whose world_ steps the
 * frames and whose log capture answers CountLogs and Logged. Quality state belongs to the current
 * World and lighting to the active scene, so what a getter returns depends on which of them is
 * current. The renderer test installs its backend first, then builds objects, steps frames and
 * inspects the last frame the backend kept.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using QualityTest = WorldTest;
using RenderSettingsTest = WorldTest;
using RendererTest = WorldTest;

// A fresh world reports level 3, the last of the four names, before anything is set. Expected
// values are read back from Preset, so retuning a preset does not break the loop; the two checks
// after it pin content, with shadows off at level 0 and on at level 3.
TEST_F(QualityTest, SwitchingLevelsAppliesEachPreset) {
  EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
  for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
    QualitySettings::SetQualityLevel(level);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), level);
    EXPECT_EQ(QualitySettings::Shadows(), QualitySettings::Preset(level).shadows) << level;
    EXPECT_EQ(QualitySettings::ShadowDistance(), QualitySettings::Preset(level).shadowDistance) << level;
    EXPECT_EQ(QualitySettings::AntiAliasing(), QualitySettings::Preset(level).antiAliasing) << level;
    EXPECT_EQ(QualitySettings::LodBias(), QualitySettings::Preset(level).lodBias) << level;
  }
  EXPECT_EQ(QualitySettings::Preset(0).shadows, ShadowQuality::Disable);
  EXPECT_NE(QualitySettings::Preset(3).shadows, ShadowQuality::Disable);
}

// A setter changes the value in force but not the level number: after the override the level still
// reads 2. Switching to 3 then replaces the override with that preset's own shadows.
TEST_F(QualityTest, AnOverrideLastsUntilTheNextSwitch) {
  QualitySettings::SetQualityLevel(2);
  QualitySettings::SetShadows(ShadowQuality::Disable);
  EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disable);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  QualitySettings::SetQualityLevel(3);
  EXPECT_EQ(QualitySettings::Shadows(), QualitySettings::Preset(3).shadows);
}

// Valid levels run from 0 to 3. The values just outside both ends and one further out leave level
// 1 in place, and the three refusals add up to three errors.
TEST_F(QualityTest, LevelsOutsideThePresetsAreRefused) {
  QualitySettings::SetQualityLevel(1);
  for (int bad : {-1, 4, 7}) {
    QualitySettings::SetQualityLevel(bad);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1) << bad;
  }
  EXPECT_EQ(CountLogs(LogKind::Error), 3);
}

// Requests round down to a supported count: 3 becomes 2 and 16 is capped at 8, while 1 and
// negative values end up as 0.
TEST_F(QualityTest, AntiAliasingTakesOnlySupportedSampleCounts) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {8, 8}, {16, 8}, {-2, 0}};
  for (auto [asked, got] : cases) {
    QualitySettings::SetAntiAliasing(asked);
    EXPECT_EQ(QualitySettings::AntiAliasing(), got) << asked;
  }
}

TEST_F(QualityTest, EachWorldStartsAtTheDefaultLevel) {
  QualitySettings::SetQualityLevel(0);
  {
    // Constructing a nested World makes it the current one, so the getter reads its default;
    // leaving the block destroys it and makes the outer world current again.
    World inner;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
  }
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);  // the outer world kept its own
}

TEST_F(RenderSettingsTest, EachSceneKeepsItsOwnLighting) {
  Scene* day = SceneManager::CreateScene("Day");
  Scene* tunnel = SceneManager::CreateScene("Tunnel");
  ASSERT_NE(day, nullptr);
  ASSERT_NE(tunnel, nullptr);

  // The setters write to whichever scene is active at the call, so the switch has to come before
  // them or the values would land in another scene.
  SceneManager::SetActiveScene(*tunnel);
  RenderSettings::SetAmbientLight(Color::Black());
  RenderSettings::SetFog(true);
  RenderSettings::SetFogMode(FogMode::Linear);
  RenderSettings::SetFogEndDistance(80.0f);
  SceneManager::SetActiveScene(*day);
  // Day is never edited, so these two checks also rely on the defaults: an ambient colour other
  // than black, and fog off.
  EXPECT_NE(RenderSettings::AmbientLight(), Color::Black());
  EXPECT_FALSE(RenderSettings::Fog());
  SceneManager::SetActiveScene(*tunnel);
  EXPECT_EQ(RenderSettings::AmbientLight(), Color::Black());
  EXPECT_TRUE(RenderSettings::Fog());
  EXPECT_EQ(RenderSettings::GetFogMode(), FogMode::Linear);
  EXPECT_EQ(RenderSettings::FogEndDistance(), 80.0f);
}

// Of the three mesh renderers, one is disabled and one has no mesh, which leaves a single draw to
// expect.
TEST_F(RendererTest, TheRenderHookHandsTheBackendWhatIsEnabled) {
  auto backend = std::make_unique<NullRenderBackend>();
  // The raw pointer is taken before the move empties the unique_ptr; it is valid only while the
  // renderer keeps this backend.
  auto* null = backend.get();
  Renderer::SetBackend(std::move(backend));

  auto& cameraObject = SceneObject::Create("camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = Color::Red();
  SceneObject::Create("sun").AddComponent<Light>();
  auto& shown = SceneObject::Create("shown");
  shown.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateBox());
  auto& shownRenderer = shown.AddComponent<MeshRenderer>();
  MaterialPropertyBlock paint;
  paint.SetColor(Material::kColor, Color::Green());
  shownRenderer.SetPropertyBlock(paint);
  auto& hidden = SceneObject::Create("hidden");
  hidden.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateBox());
  hidden.AddComponent<MeshRenderer>().SetEnabled(false);
  auto& empty = SceneObject::Create("no mesh");
  empty.AddComponent<MeshRenderer>();

  // The frame count runs on across uses, so the test compares it with the value before stepping
  // instead of with a fixed number.
  const int before = Renderer::FramesDrawn();
  world_.StepFrames(2, 0.02);
  EXPECT_EQ(Renderer::FramesDrawn(), before + 2);
  const auto& frame = null->LastFrame();
  ASSERT_EQ(frame.views.size(), 1u);
  EXPECT_EQ(frame.views[0].background, Color::Red());
  ASSERT_EQ(frame.draws.size(), 1u);
  EXPECT_EQ(frame.draws[0].color, Color::Green());
  EXPECT_EQ(frame.lights.size(), 1u);
  EXPECT_FALSE(Renderer::CaptureFrame("/nonexistent/frame.png"));  // headless: nothing to write
  EXPECT_TRUE(Logged(LogKind::Error, "headless"));
}

}  // namespace
}  // namespace Engine::Testing

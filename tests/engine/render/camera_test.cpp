/*
 * Checks how a camera converts between world, viewport and screen space, what decides its pixel
 * size, and how the main camera and the camera list are chosen. The fixture fixes the screen at
 * 800 by 600, which the expected pixel positions rely on, and puts each camera on a new scene
 * object. A few hand-computed points pin down the absolute mapping. A table of poses then checks
 * that the conversions undo one another, which alone would miss an error that both directions
 * share.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

// Compares each component with an absolute tolerance, in whatever unit the vectors carry. A
// failure is reported at the line in here, so the label is what tells the calls apart.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& label) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, tolerance)))
      << label << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

class CameraTest : public WorldTest {
 protected:
  CameraTest() { Screen::SetSize(800, 600); }
  // The screen size is static and outlives the fixture, so the default goes back for tests that
  // run later in the same process.
  ~CameraTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
  Camera& MakeCamera(std::string name = "camera") {
    auto& object = SceneObject::Create(std::move(name));
    return object.AddComponent<Camera>();
  }
};

TEST_F(CameraTest, KnownPointsLandWhereTheyShould) {
  auto& camera = MakeCamera();
  // The view centre, the top edge at 45 degrees up (fov 90) and a point straight ahead.
  camera.fieldOfView = 90.0f;
  ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {400, 300, 10}, 1e-3f, "centre");
  ExpectNear(camera.WorldToViewportPoint({0, 10, 10}), {0.5f, 1.0f, 10}, 1e-4f, "top edge");
  // At depth 10 the view reaches 10 up, and the 4/3 aspect makes that 13.33 sideways, so this x
  // falls on the right edge.
  ExpectNear(camera.WorldToViewportPoint({10 * 800.0f / 600.0f, 0, 10}), {1.0f, 0.5f, 10}, 1e-4f, "right edge");
  camera.Transform().SetEulerAngles({0, 90, 0});  // now looking along +x
  ExpectNear(camera.WorldToScreenPoint({5, 0, 0}), {400, 300, 5}, 1e-3f, "turned");
}

struct ConversionCase {
  const char* label;
  bool orthographic;
  glm::vec3 cameraPosition;
  glm::vec3 cameraEuler;
  glm::vec3 screenPoint;
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
// instead of its raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.label; }

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(CameraRoundTrip, ScreenWorldAndViewportConversionsInvertEachOther) {
  const auto& c = GetParam();
  auto& camera = MakeCamera();
  camera.orthographic = c.orthographic;
  camera.orthographicSize = 4.0f;
  camera.fieldOfView = 50.0f;
  camera.Transform().SetPosition(c.cameraPosition);
  camera.Transform().SetEulerAngles(c.cameraEuler);

  // The screen point's z is a depth in front of the camera. In the "orthographic" case 600 pixels
  // span 8 units, 75 to a unit, so x = 100 lies (100 - 400) / 75 = -4 units along the camera's
  // right.
  const glm::vec3 world = camera.ScreenToWorldPoint(c.screenPoint);
  ExpectNear(camera.WorldToScreenPoint(world), c.screenPoint, 2e-2f, std::string(c.label) + " screen");
  const glm::vec3 viewport = camera.WorldToViewportPoint(world);
  ExpectNear(camera.ViewportToWorldPoint(viewport), world, 1e-3f, std::string(c.label) + " viewport");
  ExpectNear(camera.ViewportToScreenPoint(viewport), c.screenPoint, 2e-2f, std::string(c.label) + " viewport-screen");

  // The ray through the screen point passes through the world point.
  const Ray ray = camera.ScreenPointToRay(c.screenPoint);
  // The projection gives the ray's closest point to the world point wherever the origin lies, so a
  // ray that misses shows up as a gap. It needs a unit direction, which the last check covers.
  const float along = glm::dot(world - ray.origin, ray.direction);
  ExpectNear(ray.GetPoint(along), world, 2e-3f, std::string(c.label) + " ray");
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraRoundTrip,
    ::testing::Values(ConversionCase{"centre", false, {0, 0, 0}, {0, 0, 0}, {400, 300, 10}},
                      ConversionCase{"corner", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
                      ConversionCase{"moved and turned", false, {3, 5, -20}, {20, 135, 0}, {120, 480, 37}},
                      ConversionCase{"rolled", false, {-1, 2, 3}, {0, 0, 30}, {700, 50, 4}},
                      ConversionCase{"orthographic", true, {2, 1, 0}, {0, 45, 0}, {100, 500, 3}},
                      ConversionCase{"orthographic turned", true, {0, 10, 0}, {90, 0, 0}, {650, 220, 12}}),
    [](const auto& info) {
      std::string name = info.param.label;
      // Test names may hold only letters, digits and underscores, so "moved and turned" becomes
      // moved_and_turned. The cast is needed because isalnum is undefined for negative char
      // values.
      for (auto& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
  auto& camera = MakeCamera();
  camera.orthographic = true;
  camera.orthographicSize = 5.0f;
  // The height must not change with depth: a size of 5 gives +5 at depth 7 here and -5 at depth 1
  // below.
  ExpectNear(camera.ViewportToWorldPoint({0.5f, 1.0f, 7.0f}), {0, 5, 7}, 1e-4f, "top");
  ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.0f, 1.0f}), {0, -5, 1}, 1e-4f, "bottom");
}

TEST_F(CameraTest, TargetTextureAndRectDecideThePixelSize) {
  auto& camera = MakeCamera();
  EXPECT_EQ(camera.PixelWidth(), 800);
  camera.rect = {0.5f, 0.0f, 0.5f, 0.5f};
  EXPECT_EQ(camera.PixelWidth(), 400);
  EXPECT_EQ(camera.PixelHeight(), 300);
  // The rect covers x 400 to 800 and y 0 to 300, so its middle is (600, 150).
  ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {600, 150, 10}, 1e-3f, "centre of the right half");
  camera.targetTexture = std::make_shared<RenderTexture>(256, 128);
  // The rect still applies to the texture: half of 256 by 128 is 128 by 64, hence the aspect of 2.
  EXPECT_EQ(camera.PixelWidth(), 128);
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  auto& untagged = MakeCamera("plain");
  EXPECT_EQ(Camera::Main(), nullptr);
  auto& first = MakeCamera("first");
  first.GameObject().SetTag("MainCamera");
  auto& second = MakeCamera("second");
  second.GameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  second.GameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  first.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &first);
  // Nothing can take over from here: the second camera's object is still inactive and the plain
  // one has no tag.
  Destroy(first.GameObject());
  world_.StepFrame(0.02);
  EXPECT_EQ(Camera::Main(), nullptr);
  (void)untagged;
}

TEST_F(CameraTest, AllCamerasComeInDepthOrder) {
  auto& a = MakeCamera("a");
  auto& b = MakeCamera("b");
  auto& c = MakeCamera("c");
  a.depth = 2;
  b.depth = -1;
  c.depth = 2;
  const auto cameras = Camera::AllCameras();
  ASSERT_EQ(cameras.size(), 3u);
  EXPECT_EQ(cameras[0], &b);
  EXPECT_EQ(cameras[1], &a);  // equal depths keep their enabling order
  EXPECT_EQ(cameras[2], &c);
}

}  // namespace
}  // namespace Engine::Testing

#include "engine/resources/asset_bundle.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/main_thread.h"
#include "tests/engine/core/log_capture.h"
#include "tests/engine/storage/storage_test_support.h"
#include "tests/peers/main_thread_pump.h"

namespace Engine {
namespace {

// Bundles are downloaded, so their manifest is outside input: a hostile one is refused with an error
// line, on the worker thread that reads it, instead of ending the game there.
TEST(AssetBundleTest, AHostileManifestIsRefusedWithoutEndingTheGame) {
  SetMainThread();
  Testing::LogCapture log;
  Testing::TempFolder folder;
  const struct {
    const char* name;
    std::string manifest;
  } cases[] = {
      {"a format of another kind", R"({"format": 1, "name": "skins", "assets": {}})"},
      {"a name of another kind", R"({"format": "rope-duel-bundle/1", "name": ["skins"]})"},
      {"nested too deeply", R"({"format": "rope-duel-bundle/1", "name": "skins", "extra": )" +
                                std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"not JSON", "{ format"},
  };
  for (const auto& c : cases) {
    const auto file = folder / "bundle.json";
    Testing::WriteBytes(file, c.manifest);
    log.Clear();
    auto load = AssetBundle::LoadFromFileAsync(file);
    ASSERT_TRUE(TestPeers::PumpMainThreadUntil([&] { return load->IsDone(); })) << c.name;
    EXPECT_EQ(load->Bundle(), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(LogKind::Error, "is not an asset bundle")) << c.name;
  }
  EXPECT_EQ(AssetBundle::FindLoaded("skins"), nullptr);
}

}  // namespace
}  // namespace Engine

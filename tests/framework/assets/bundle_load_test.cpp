/*
 * Drives asset bundle loads end to end through a running framework, from the JSON config to the
 * loaded bundle object and the finish callback. StartWith writes the config and starts the core,
 * Load or LoadBundle opens a request, and FramesUntilDone steps world frames until that request
 * reports done. Files put under the persistent or streaming folder decide whether a load is served
 * from a packed copy, the cache or the peer. The peer's request count, the captured log and the
 * callback counter then show which route was taken and that the request finished once. StartWith
 * has to come before any use of the service, which is fetched only after the core is up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/main_thread.h"
#include "engine/resources/asset_bundle.h"
#include "framework/assets/assets_request_status_code.h"
#include "framework/assets/assets_service.h"
#include "framework/assets/i_assets_service.h"
#include "framework/core/core.h"
#include "framework/core/utility/app_environment.h"
#include "tests/framework/startup/startup_fixture.h"
#include "tests/peers/http_peer.h"
#include "tests/peers/main_thread_pump.h"

namespace Velmora::Testing {
namespace {

namespace fs = std::filesystem;
using Assets::AssetsRequestStatusCode;
using Assets::BundleRequest;

// The two texts are pasted in without JSON escaping, so they must not hold quotes or backslashes.
// BundleText("cars", "red") gives a bundle named cars whose single asset skin reads red.
std::string BundleText(const std::string& name, const std::string& asset) {
  return R"({"format": "rope-duel-bundle/1", "name": ")" + name + R"(", "assets": {"skin": ")" + asset + R"("}})";
}

// A real framework run with the assets module, its loop host and a real peer on 127.0.0.1: bundle
// loads are driven by frames of the world.
class BundleLoadTest : public StartupTest {
 protected:
  BundleLoadTest() {
    // The modules have to be in the registry before StartWith initializes the core.
    registry_.RegisterModules(FrameworkModules());
    // The framework keeps the folders it saw first; this run's are fresh.
    Runtime::AppEnvironment::CacheRuntimeValues();
  }
  ~BundleLoadTest() override {
    // Loaded bundles are held in process-wide state and looked up by name. Several tests load
    // "cars", so one left loaded could answer a later test from memory instead of from the source
    // under test.
    Engine::AssetBundle::UnloadAll();
  }

  // "resources" is the JSON list of the node's resources.
  void StartWith(const std::string& resources) {
    // The peer's own address becomes the server url, so a relative path such as "b/cars" is
    // requested from the peer as /b/cars.
    WriteConfig("", R"("CoreAssets": {"timeout": 5000, "serverConfig": {"url": ")" + peer_.Url("/") +
                        R"("}, "resources": )" + resources + "}");
    Core::Initialize();
    ASSERT_TRUE(Core::IsInitialized());
    assets_ = Core::Assets();
    ASSERT_NE(assets_, nullptr);
  }

  static void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the whole text is
    // written out before the helper returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  static fs::path Persistent() { return Runtime::AppEnvironment::PersistentDataPath(); }
  static fs::path Streaming() { return Runtime::AppEnvironment::StreamingAssetsPath(); }
  // A cache entry as a download leaves it.
  static void WriteCacheEntry(const std::string& base, std::uint32_t version, const std::string& content) {
    // The data file takes the bare base path because the sidecar records an empty extension. The
    // version is what gets compared with requiredVersion: an entry written with 1 satisfies a
    // variant that requires 1, so no download starts.
    WriteFile(Persistent() / base, content);
    WriteFile(Persistent() / (base + ".meta"),
              "{\"fileVersion\":" + std::to_string(version) + ",\"fileExtension\":\"\"}");
  }

  // Frames until the request is done (downloads answer through the main-thread queues).
  bool FramesUntilDone(const std::shared_ptr<BundleRequest>& request) {
    // The condition does the work as well as the check: each pass steps one 0.02 s frame and then
    // looks at the request. Callers assert the result, so a request that does not finish fails the
    // test there.
    return TestPeers::PumpMainThreadUntil([&] {
      world_.StepFrame(0.02);
      return request->IsDone();
    });
  }

  std::shared_ptr<BundleRequest> Load(const std::string& resource) {
    // No variant is named, which leaves the choice to the defaults. The callback captures the
    // fixture and only counts, so the tests can tell one finish from none or two.
    return assets_->LoadBundle(resource, std::nullopt, [this](const auto&) { ++finished_; });
  }

  TestPeers::HttpPeer peer_;
  std::shared_ptr<Assets::IAssetsService> assets_;
  int finished_ = 0;
};

TEST_F(BundleLoadTest, APackedCopyLoadsWithoutTheNetwork) {
  // The packed version 2 equals the required version 2, so the packed copy is good enough and
  // nothing has to be fetched.
  StartWith(R"([{"identifier": "cars", "defaultVariant": {"requiredVersion": 2, "serverRelativePath": "b/cars",
                 "streamingAssetsPath": "Bundles/cars.bundle", "versionInStreamingAssets": 2}}])");
  WriteFile(Streaming() / "Bundles" / "cars.bundle", BundleText("cars", "red"));

  auto request = Load("cars");
  ASSERT_TRUE(FramesUntilDone(request));
  EXPECT_TRUE(request->IsSuccessful()) << request->Error();
  EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::Success);
  ASSERT_NE(request->Bundle, nullptr);
  EXPECT_EQ(request->Bundle->Name(), "cars");
  EXPECT_EQ(request->Bundle->LoadText("skin"), "red");
  EXPECT_EQ(finished_, 1);
  // The peer was given no reply for this path, and the zero count shows that it was not even
  // asked.
  EXPECT_EQ(peer_.RequestCount(), 0u);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Info, "Loading resource \"cars\" from streaming assets..."));
}

TEST_F(BundleLoadTest, ADownloadedBundleLoadsAndIsReadFromTheCacheNextTime) {
  StartWith(R"([{"identifier": "boats", "defaultVariant": {"requiredVersion": 1, "serverRelativePath": "b/boats"}}])");
  peer_.Reply("GET", "/b/boats", TestPeers::HttpReply::Text(BundleText("boats", "blue")));

  auto first = Load("boats");
  // Nothing is cached or packed, so the request is already downloading when the call returns,
  // before any frame is stepped.
  EXPECT_EQ(first->State(), Assets::AssetRequestState::Downloading);
  ASSERT_TRUE(FramesUntilDone(first));
  EXPECT_TRUE(first->IsSuccessful()) << first->Error();
  ASSERT_NE(first->Bundle, nullptr);
  EXPECT_EQ(first->Bundle->LoadText("skin"), "blue");
  EXPECT_TRUE(fs::exists(Persistent() / "AssetBundles" / "boats"));
  EXPECT_TRUE(fs::exists(Persistent() / "AssetBundles" / "boats.meta"));
  EXPECT_FALSE(assets_->IsDownloadingResource("boats"));
  EXPECT_TRUE(assets_->IsBundleUpToDate("boats"));

  // Without the unload the second load would be answered from memory and the cache would not be
  // read. Clearing the log makes sure the cache line checked below comes from the second load.
  first->Bundle->Unload();
  logs_.Clear();
  auto second = Load("boats");
  ASSERT_TRUE(FramesUntilDone(second));
  EXPECT_TRUE(second->IsSuccessful()) << second->Error();
  ASSERT_NE(second->Bundle, nullptr);
  EXPECT_EQ(second->Bundle->LoadText("skin"), "blue");
  // The count covers both loads, so 1 means that the second one did not go to the network.
  EXPECT_EQ(peer_.RequestCount(), 1u);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Info, "Loading resource \"boats\" from local cache..."));
  EXPECT_EQ(finished_, 2);
}

TEST_F(BundleLoadTest, ABundleThatCannotBeLoadedFailsWithTheLoadCode) {
  StartWith(R"([{"identifier": "cars", "defaultVariant": {"requiredVersion": 1, "serverRelativePath": "b/cars"}}])");
  // The recorded version matches the required one, so the entry passes as current and the failure
  // comes from reading its content, not from a download.
  WriteCacheEntry("AssetBundles/cars", 1, "not a bundle");
  auto request = Load("cars");
  ASSERT_TRUE(FramesUntilDone(request));
  EXPECT_FALSE(request->IsSuccessful());
  EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::ResourceLoadFailed);
  EXPECT_EQ(request->Bundle, nullptr);
  EXPECT_EQ(finished_, 1);
}

TEST_F(BundleLoadTest, AShutDownDuringTheLoadFinishesItAsFailed) {
  StartWith(R"([{"identifier": "cars", "defaultVariant": {"requiredVersion": 1, "serverRelativePath": "b/cars"}}])");
  WriteCacheEntry("AssetBundles/cars", 1, BundleText("cars", "red"));

  auto request = Load("cars");
  ASSERT_FALSE(request->IsDone()) << "the file is read off the main thread";
  Core::ShutDown(true);
  ASSERT_TRUE(FramesUntilDone(request));
  EXPECT_FALSE(request->IsSuccessful());
  // Only success is ruled out here; which failure code a shutdown gives is left open.
  EXPECT_NE(request->StatusCode(), AssetsRequestStatusCode::Success);
  EXPECT_EQ(request->Bundle, nullptr);
  EXPECT_EQ(finished_, 1);

  // The read still in flight ends later; what it loaded must not stay behind under the name.
  TestPeers::PumpMainThreadUntil([&] {
    // The condition returns false throughout, so frames run for the full 300 ms and a late read
    // has time to end.
    world_.StepFrame(0.02);
    return false;
  }, std::chrono::milliseconds(300));
  EXPECT_EQ(Engine::AssetBundle::FindLoaded("cars"), nullptr);
  EXPECT_EQ(finished_, 1);
}

TEST_F(BundleLoadTest, AMoveFromTheOldCacheLocationThatIsRefusedLoadsFromTheOldLocation) {
  StartWith(R"([{"identifier": "cars", "variants": [{"identifier": "A", "requiredVersion": 1,
                 "serverRelativePath": "old/cars"}]}])");
  // The config has no defaultVariant and Load names none, so "A" must be made a default before the
  // load can pick it.
  assets_->AddDefaultVariant("A");
  WriteCacheEntry("AssetBundles/old/cars", 1, BundleText("cars", "old place"));
  // Something stands where the file would go, so the move is refused.
  fs::create_directories(Persistent() / "AssetBundles" / "cars" / "A");

  auto request = Load("cars");
  ASSERT_TRUE(FramesUntilDone(request));
  EXPECT_TRUE(request->IsSuccessful()) << request->Error();
  ASSERT_NE(request->Bundle, nullptr);
  EXPECT_EQ(request->Bundle->LoadText("skin"), "old place");
  // A refused move leaves both halves of the old entry in place, so the data does not lose the
  // version recorded beside it.
  EXPECT_TRUE(fs::exists(Persistent() / "AssetBundles" / "old" / "cars"));
  EXPECT_TRUE(fs::exists(Persistent() / "AssetBundles" / "old" / "cars.meta"));
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Info, "Moving resource \"cars\" variant \"A\" to the new path..."));
  EXPECT_EQ(peer_.RequestCount(), 0u);
}

TEST_F(BundleLoadTest, AMoveFromTheOldCacheLocationCarriesTheSidecar) {
  StartWith(R"([{"identifier": "cars", "variants": [{"identifier": "A", "requiredVersion": 1,
                 "serverRelativePath": "old/cars"}]}])");
  assets_->AddDefaultVariant("A");
  WriteCacheEntry("AssetBundles/old/cars", 1, BundleText("cars", "moved"));

  auto request = Load("cars");
  ASSERT_TRUE(FramesUntilDone(request));
  EXPECT_TRUE(request->IsSuccessful()) << request->Error();
  ASSERT_NE(request->Bundle, nullptr);
  EXPECT_EQ(request->Bundle->LoadText("skin"), "moved");
  // The old location follows serverRelativePath, AssetBundles/old/cars, while the new one is built
  // from the resource and variant identifiers, AssetBundles/cars/A. The sidecar must arrive too,
  // since the version is read from it.
  EXPECT_TRUE(fs::exists(Persistent() / "AssetBundles" / "cars" / "A"));
  EXPECT_TRUE(fs::exists(Persistent() / "AssetBundles" / "cars" / "A.meta"));
  EXPECT_FALSE(fs::exists(Persistent() / "AssetBundles" / "old" / "cars"));
  EXPECT_EQ(peer_.RequestCount(), 0u);
}

TEST_F(BundleLoadTest, ABundleInMemoryAnswersBeforeTheCallReturns) {
  StartWith(R"([{"identifier": "cars", "defaultVariant": {"requiredVersion": 1, "serverRelativePath": "b/cars",
                 "resourceName": "cars"}}])");
  WriteCacheEntry("AssetBundles/cars", 1, BundleText("cars", "red"));
  auto first = Load("cars");
  ASSERT_TRUE(FramesUntilDone(first));
  ASSERT_TRUE(first->IsSuccessful()) << first->Error();

  auto second = Load("cars");
  // No frame is stepped between the call and this check, so the request must have finished inside
  // LoadBundle.
  EXPECT_TRUE(second->IsDone());
  EXPECT_TRUE(second->IsSuccessful());
  // Both requests share one bundle object, so unloading it through one affects the other.
  EXPECT_EQ(second->Bundle, first->Bundle);
  EXPECT_EQ(finished_, 2);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Info, "Loading asset bundle \"cars\" from memory..."));
}

TEST_F(BundleLoadTest, CancellingADownloadingBundleFinishesItOnceWithTheClosedCode) {
  StartWith(R"([{"identifier": "boats", "defaultVariant": {"requiredVersion": 1, "serverRelativePath": "b/boats"}}])");
  auto held = TestPeers::HttpReply::Text(BundleText("boats", "blue"));
  // The peer stops after 4 bytes of the reply, which keeps the download open until ReleaseHeld and
  // makes the cancel land in the middle of it.
  held.holdAfterBytes = 4;
  peer_.Reply("GET", "/b/boats", held);

  std::vector<std::int32_t> codes;
  // Collecting the codes instead of counting shows both how often the request finished and with
  // what result.
  auto request = assets_->LoadBundle("boats", std::nullopt, [&](const auto& r) { codes.push_back(r->StatusCode()); });
  ASSERT_TRUE(peer_.WaitForRequests(1));
  assets_->CancelDownload("boats");
  // No frame runs after the cancel, so the callback must have been called from within
  // CancelDownload.
  EXPECT_EQ(codes, std::vector<std::int32_t>{AssetsRequestStatusCode::ClientClosedRequest});
  EXPECT_FALSE(request->IsSuccessful());
  EXPECT_EQ(request->Bundle, nullptr);

  // The rest of the reply is let go only now, and the frames that follow give it the chance to
  // finish the request a second time or to load a bundle.
  peer_.ReleaseHeld();
  TestPeers::PumpMainThreadUntil([&] {
    world_.StepFrame(0.02);
    return false;
  }, std::chrono::milliseconds(300));
  EXPECT_EQ(codes.size(), 1u);
  EXPECT_FALSE(assets_->IsDownloadingResource("boats"));
  EXPECT_EQ(Engine::AssetBundle::FindLoaded("boats"), nullptr);
}

}  // namespace
}  // namespace Velmora::Testing

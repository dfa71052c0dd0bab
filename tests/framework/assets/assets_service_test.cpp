/*
 * Drives AssetsService against a local HTTP peer and a temporary data folder, and checks both the
 * callbacks and the files left on disk. A test adds its resources to node_, calls Start, scripts
 * the peer's replies where it needs any, then pumps the main thread until an outcome arrives,
 * since finished downloads are delivered there. Two tests make the peer hold a reply back to look
 * at a transfer in progress. The others cover cache hits, failures, start-up cleaning and the
 * choice of variants.
 */
#include "framework/assets/assets_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/ui/texture_image.h"
#include "framework/assets/asset_file_download_request.h"
#include "framework/assets/cache.h"
#include "framework/assets/assets_request_status_code.h"
#include "framework/assets/assets_utility.h"
#include "framework/core/exceptions/argument_exception.h"
#include "tests/framework/assets/assets_test_support.h"
#include "tests/peers/http_peer.h"
#include "tests/peers/main_thread_pump.h"

namespace Velmora::Assets {
namespace {

using Code = AssetsRequestStatusCode;
using TestPeers::HttpReply;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The explicit length is needed because the data holds zero bytes; without it the string would end
// at the first one.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00"
    "\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\xf8\xcf\x50\x0f\x00\x03\x86\x01\x80\x5a\x34"
    "\x7d\x6b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

// The content type matters to the tests: it decides the extension of the stored file, .png for
// image/png and .html for text/html, while application/octet-stream adds none.
HttpReply Typed(std::string body, std::string type) {
  HttpReply reply = HttpReply::Text(std::move(body));
  reply.contentType = std::move(type);
  return reply;
}

// What the two callbacks of one temporary download saw.
struct Outcome {
  std::vector<IAssetFileDownloadRequest::Pointer> succeeded;
  std::vector<IAssetFileDownloadRequest::Pointer> failed;
  std::size_t Count() const { return succeeded.size() + failed.size(); }
};

// A service on a given node, a real peer on 127.0.0.1 and a fresh data folder.
class AssetsServiceTest : public Testing::AssetsFolderTest {
 protected:
  void Start() {
    // Resources have to be in node_ before this call, because Initialize removes stored bundles
    // that the configuration does not name.
    service_ = std::make_shared<AssetsService>(node_);
    service_->Initialize();
    ASSERT_TRUE(service_->IsInitialized());
  }
  void AddResource(const std::string& id, const std::string& serverPath, std::uint32_t version = 1) {
    AssetsResource resource;
    resource.identifier = id;
    resource.defaultVariant.serverRelativePath = serverPath;
    resource.defaultVariant.requiredVersion = version;
    node_->resources.push_back(resource);
  }
  // Starts a temporary download and returns the record of its callbacks. The Outcome sits on the
  // heap and outcomes_ owns it, so the pointer held by the callbacks stays valid when the vector
  // grows.
  Outcome* Download(const std::string& url, std::uint32_t version) {
    auto& outcome = outcomes_.emplace_back(std::make_unique<Outcome>());
    Outcome* o = outcome.get();
    service_->DownloadTemporaryResource(
        url, version, {}, [o](const auto& r) { o->succeeded.push_back(r); }, [o](const auto& r) { o->failed.push_back(r); });
    return o;
  }
  static bool Pump(const std::function<bool()>& done) { return TestPeers::PumpMainThreadUntil(done); }
  // The condition is never met, so this pumps for the full 150 ms; a wrong second callback would
  // get the chance to show up in that time.
  static void Settle() { TestPeers::PumpMainThreadUntil([] { return false; }, 150ms); }
  std::string TempBase(const std::string& url) const { return AssetsUtility::GetTemporaryCacheBasePath(url); }

  TestPeers::HttpPeer peer_;
  // Must stay declared after peer_: members are initialised in declaration order, and this
  // initialiser asks the peer for its address.
  std::shared_ptr<Config::AssetsConfigNode> node_ = [this] {
    auto node = std::make_shared<Config::AssetsConfigNode>();
    node->serverConfig.url = peer_.Url("/");
    node->timeout = 5000;
    return node;
  }();
  std::shared_ptr<AssetsService> service_;
  std::vector<std::unique_ptr<Outcome>> outcomes_;
};

TEST_F(AssetsServiceTest, TemporaryDownloadStoresTheFileWithItsTypeAndAnswersOnce) {
  Start();
  peer_.Reply("GET", "/creatives/abc", Typed(kPng, "image/png"));
  const std::string url = peer_.Url("/creatives/abc");
  const std::string base = TempBase(url);

  Outcome* first = Download(url, 1);
  ASSERT_TRUE(Pump([&] { return first->Count() > 0; }));
  Settle();
  ASSERT_EQ(first->succeeded.size(), 1u);
  EXPECT_TRUE(first->failed.empty());
  const auto record = first->succeeded[0];
  EXPECT_EQ(record->FileUrl(), url);
  EXPECT_EQ(record->DestinationPath(), At(base + ".png").string());
  EXPECT_EQ(record->StatusCode(), Code::Success);
  EXPECT_EQ(Read(base + ".png"), kPng);
  EXPECT_FALSE(Has(base));
  EXPECT_EQ(Read(base + ".meta"), "{\"fileVersion\":1,\"mimeType\":\"image/png\",\"fileExtension\":\".png\"}");
  EXPECT_EQ(service_->GetCachedTemporaryResourcePath(url), At(base + ".png").string());

  // The same version is answered from the cache before the call returns.
  Outcome* again = Download(url, 1);
  ASSERT_EQ(again->succeeded.size(), 1u);
  EXPECT_EQ(again->succeeded[0]->DestinationPath(), At(base + ".png").string());
  EXPECT_EQ(peer_.RequestCount(), 1u);
  EXPECT_TRUE(service_->IsTemporaryResourceUpToDate(url, 1));
  EXPECT_FALSE(service_->IsTemporaryResourceUpToDate(url, 2));

  // A newer version of another type replaces the older data file instead of stacking extensions.
  peer_.Reply("GET", "/creatives/abc", Typed("<p>hi</p>", "text/html"));
  Outcome* newer = Download(url, 2);
  ASSERT_TRUE(Pump([&] { return newer->Count() > 0; }));
  ASSERT_EQ(newer->succeeded.size(), 1u);
  EXPECT_EQ(Read(base + ".html"), "<p>hi</p>");
  EXPECT_FALSE(Has(base + ".png"));
  EXPECT_FALSE(Has(base + ".html.html"));
  EXPECT_EQ(peer_.RequestCount(), 2u);

  service_->DeleteTemporaryResource(url);
  EXPECT_FALSE(Has(base + ".html"));
  EXPECT_FALSE(Has(base + ".meta"));
  EXPECT_FALSE(service_->GetCachedTemporaryResourcePath(url).has_value());
}

TEST_F(AssetsServiceTest, TemporaryDownloadFailuresAnswerOnceAndLeaveNothing) {
  Start();
  struct Case {
    const char* name;
    HttpReply reply;
    bool blockSidecar;
    std::int32_t code;
  };
  const Case cases[] = {
      {"missing", HttpReply::Status(404), false, Code::BadWebRequest},
      {"broken", HttpReply::Status(503), false, Code::ServerError},
      {"nosidecar", Typed("x", "application/octet-stream"), true, Code::ResourceSaveFailed},
  };
  for (const Case& c : cases) {
    // The case name is also the path, which gives each case its own cache entry, so one case
    // cannot be affected by another's files.
    const std::string url = peer_.Url(std::string("/") + c.name);
    peer_.Reply("GET", std::string("/") + c.name, c.reply);
    const std::string base = TempBase(url);
    // A folder where the sidecar belongs makes writing it fail.
    if (c.blockSidecar) fs::create_directories(At(base + ".meta"));
    Outcome* o = Download(url, 1);
    ASSERT_TRUE(Pump([&] { return o->Count() > 0; })) << c.name;
    Settle();
    ASSERT_EQ(o->failed.size(), 1u) << c.name;
    EXPECT_TRUE(o->succeeded.empty()) << c.name;
    EXPECT_EQ(o->failed[0]->FileUrl(), url) << c.name;
    EXPECT_EQ(o->failed[0]->StatusCode(), c.code) << c.name;
    // In the nosidecar case the body did arrive, and its type adds no extension, so this shows
    // that the data file is not left behind when the sidecar fails.
    EXPECT_FALSE(Has(base)) << c.name;
  }

  Outcome* empty = Download("", 1);
  ASSERT_EQ(empty->failed.size(), 1u);
  // A refused url ends in the failure callback before the call returns, with null instead of a
  // record, so a callback has to check before reading it.
  EXPECT_EQ(empty->failed[0], nullptr);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "Invalid url ``."));
}

TEST_F(AssetsServiceTest, ASecondRequestForADownloadingVariantFailsAtOnce) {
  AddResource("cars", "files/cars.png");
  Start();
  HttpReply held = Typed(kPng, "application/octet-stream");
  // The peer stops after 4 bytes until ReleaseHeld, which keeps the first request in Downloading
  // while the others are refused.
  held.holdAfterBytes = 4;
  peer_.Reply("GET", "/files/cars.png", held);

  std::vector<std::shared_ptr<TextureRequest>> ended;
  auto first = service_->LoadTexture("cars", std::nullopt, [&](const auto& r) { ended.push_back(r); });
  EXPECT_EQ(first->State(), AssetRequestState::Downloading);
  EXPECT_TRUE(service_->IsDownloadingResource("cars"));
  EXPECT_EQ(service_->GetCurrentDownloadRequest("cars"), first);

  auto second = service_->LoadTexture("cars");
  EXPECT_TRUE(second->IsDone());
  EXPECT_EQ(second->StatusCode(), Code::AlreadyDownloading);
  EXPECT_EQ(second->Error(), AssetsService::kAlreadyDownloadingError);

  IAssetFileDownloadRequest::Pointer refused;
  // Unlike a refused url, this refusal passes a finished record to the failure callback, so its
  // code can be read.
  service_->DownloadResource("cars", std::nullopt, {}, {}, [&](const auto& r) { refused = r; });
  ASSERT_NE(refused, nullptr);
  EXPECT_TRUE(refused->IsDone());
  EXPECT_FALSE(refused->IsSuccessful());
  EXPECT_EQ(refused->StatusCode(), Code::AlreadyDownloading);

  peer_.ReleaseHeld();
  ASSERT_TRUE(Pump([&] { return first->IsDone(); }));
  Settle();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_TRUE(first->IsSuccessful());
  ASSERT_NE(first->LoadedTexture, nullptr);
  EXPECT_EQ(first->LoadedTexture->width, 1);
  EXPECT_FALSE(service_->IsDownloadingResource("cars"));
  EXPECT_TRUE(service_->IsResourceUpToDate("cars"));
  EXPECT_EQ(Read("AssetBundles/cars"), kPng);
}

TEST_F(AssetsServiceTest, CancellingFinishesOnceAndTheDownloadsEndOnlyReleases) {
  AddResource("cars", "files/cars.png");
  Start();
  HttpReply held = Typed(kPng, "application/octet-stream");
  held.holdAfterBytes = 4;
  peer_.Reply("GET", "/files/cars.png", held);

  std::vector<std::int32_t> finishedCodes;
  auto request = service_->LoadTexture("cars", std::nullopt, [&](const auto& r) { finishedCodes.push_back(r->StatusCode()); });
  // Waiting until the peer has the request makes sure the cancel meets a transfer under way.
  ASSERT_TRUE(peer_.WaitForRequests(1));
  // Kept apart from the request, because the two end separately: the request finishes within
  // CancelDownload, before any pumping, while the download record is waited for below and ends
  // with a code of its own.
  auto record = request->FileDownloadRequest;
  service_->CancelDownload("cars");

  ASSERT_EQ(finishedCodes, std::vector<std::int32_t>{Code::ClientClosedRequest});
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->IsSuccessful());
  EXPECT_EQ(request->Error(), "Client closed the request.");
  ASSERT_TRUE(Pump([&] { return record->IsDone(); }));
  Settle();
  // The late end of the download must neither call back again nor overwrite the request's code:
  // ClientClosedRequest stays, while the record says WebRequestCanceled.
  EXPECT_EQ(finishedCodes.size(), 1u);
  EXPECT_EQ(request->StatusCode(), Code::ClientClosedRequest);
  EXPECT_EQ(record->StatusCode(), Code::WebRequestCanceled);
  EXPECT_FALSE(service_->IsDownloadingResource("cars"));
  EXPECT_TRUE(Cache::GetFilesInDirectory("AssetBundles").empty());
  EXPECT_FALSE(Has("AssetBundles/cars"));

  logs_.Clear();
  service_->CancelDownload("cars");
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, "There is no asset download request being active for the resource: cars."));
}

TEST_F(AssetsServiceTest, StartUpRemovesUnconfiguredAndUnusedFilesOnly) {
  AddResource("cars", "files/cars.png");
  const auto now = std::chrono::system_clock::now();
  Engine::ManualClock clock(now);
  WriteEntry("AssetBundles/cars", 1, ".png", kPng);  // configured, typed by its answer
  WriteEntry("AssetBundles/gone/old", 1);
  WriteEntry("Temp/recent_1", 1, ".mp4");
  WriteEntry("Temp/stale_2", 1, ".png");
  WriteEntry("Temp/broken_3", 1);
  // Overwrites the sidecar that WriteEntry made with one that does not parse; the data file itself
  // is untouched, but is expected to be removed with it.
  Write("Temp/broken_3.meta", "{broken");
  // This sidecar can be read but has no data file beside it, and is expected to go too.
  Write("Temp/orphan_4.meta", "{\"fileVersion\":1,\"fileExtension\":\"\"}");
  // Set once the files exist, since the time belongs to the file itself. At 6 and 8 days before
  // now, the two entries lie on either side of the age limit for temporary files.
  SetLastUse("Temp/recent_1.mp4", now - 6 * 24h);
  SetLastUse("Temp/stale_2.png", now - 8 * 24h);

  Start();
  EXPECT_TRUE(Has("AssetBundles/cars.png"));
  EXPECT_TRUE(Has("AssetBundles/cars.meta"));
  // gone/old was the only entry in this folder, so the emptied folder goes as well, but the
  // AssetBundles root stays.
  EXPECT_FALSE(Has("AssetBundles/gone"));
  EXPECT_TRUE(Has("AssetBundles"));
  EXPECT_TRUE(Has("Temp/recent_1.mp4"));
  EXPECT_FALSE(Has("Temp/stale_2.png"));
  EXPECT_FALSE(Has("Temp/stale_2.meta"));
  EXPECT_FALSE(Has("Temp/broken_3"));
  EXPECT_FALSE(Has("Temp/broken_3.meta"));
  EXPECT_FALSE(Has("Temp/orphan_4.meta"));

  // The configured entry is found under its typed name, so the next start keeps it too.
  EXPECT_TRUE(service_->IsResourceUpToDate("cars"));
  auto loaded = service_->LoadTexture("cars");
  EXPECT_TRUE(loaded->IsSuccessful());
  EXPECT_EQ(peer_.RequestCount(), 0u);
}

TEST_F(AssetsServiceTest, VariantsAreChosenInConfigurationOrder) {
  AssetsResource resource;
  resource.identifier = "cars";
  for (const char* id : {"A", "B"}) {
    AssetsResourceVariant variant;
    variant.identifier = id;
    resource.variants.push_back(variant);
  }
  node_->resources.push_back(resource);
  Start();
  // The resource has variants, none of them chosen as a default yet, and the call names none, so
  // there is no path to give.
  EXPECT_THROW(service_->GetCachedResourcePath("cars"), ArgumentException);
  // B is added first, yet the answer is A: the order of resource.variants decides, not the order
  // of these calls.
  service_->AddDefaultVariant("B");
  service_->AddDefaultVariant("A");
  // The path is worked out without a file being there; nothing has been downloaded in this test.
  EXPECT_EQ(service_->GetCachedResourcePath("cars"), At("AssetBundles/cars/A").string());
  EXPECT_EQ(service_->GetCachedResourcePath("cars", "B"), At("AssetBundles/cars/B").string());
  EXPECT_THROW(service_->GetCachedResourcePath("cars", "C"), ArgumentException);
  EXPECT_THROW(service_->GetCachedResourcePath("boats"), ArgumentException);
}

}  // namespace
}  // namespace Velmora::Assets

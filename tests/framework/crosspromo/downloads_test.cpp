/*
 * Runs the service against the local ad server and follows creative downloads through a failure, a
 * stop with requests still queued, and a missing assets service. The tests watch both ends: the
 * download manager's state on one side and the peer's request counts on the other. Replies are
 * scripted before the service starts, so that its first fetch already meets them.
 */
#include <gtest/gtest.h>

#include "framework/crosspromo/square/embedded_square.h"
#include "framework/crosspromo/webview/interstitial.h"
#include "tests/framework/crosspromo/crosspromo_fixture.h"

namespace Velmora::CrossPromo::Testing {
namespace {

class CreativeDownloadTest : public CrossPromoTest {
 protected:
  const PromoServer::PromotedApp& FirstApp() const { return peer.Catalogue().apps.front(); }
};

TEST_F(CreativeDownloadTest, ACreativeThatFailedIsSkippedAndTheAdsBehindItAreStillFetched) {
  const std::string broken = "/creatives/" + FirstApp().interstitialCreative;
  peer.Http().Reply("GET", broken, TestPeers::HttpReply::Status(404));
  GrantAll();
  StartWithPeer();
  // Waiting for the recorded failure first makes sure the interstitial taken below is checked with
  // the broken creative already known.
  ASSERT_TRUE(StepUntil([&] { return Service()->Downloads().HasFailed(peer.Url(broken)); }));
  ASSERT_TRUE(AdReady(AdUnit::Interstitial));
  auto ad = std::dynamic_pointer_cast<Interstitial>(Service()->GetAd(AdUnit::Interstitial));
  ASSERT_TRUE(ad);
  EXPECT_NE(ad->CurrentlyDisplayedAdInfo().promotedAppId, FirstApp().appId);
  EXPECT_FALSE(ad->LocalContentAssetUrl().empty());
  // Tried once in the run, not again for every walk.
  Settle();
  EXPECT_EQ(peer.RequestsTo(broken), 1u);
  // The slot of the failed download came back.
  ASSERT_TRUE(StepUntil([&] { return Service()->Downloads().ActiveDownloads() == 0; }));
}

TEST_F(CreativeDownloadTest, StoppedRequestsAreForgottenSoTheyDownloadOnTheNextStart) {
  // One slot and a slow first creative: the others wait behind it when the service stops.
  const std::string slow = "/creatives/" + FirstApp().bannerStandard;
  TestPeers::HttpReply reply = TestPeers::HttpReply::Status(200);
  reply.body = "slow";
  reply.delay = std::chrono::milliseconds(500);
  peer.Http().Reply("GET", slow, reply);
  GrantAll();
  StartWithPeer("\"maximumConcurrentDownloads\": 1");
  // The slow banner can hold the single slot for 500 ms, which leaves time to see other requests
  // waiting.
  ASSERT_TRUE(StepUntil([&] { return Service()->Downloads().WaitingDownloads() > 0; }));
  // Only URLs still queued are gathered, so the check after the stop covers just the requests that
  // had not begun.
  std::vector<std::string> waiting;
  for (const auto& app : peer.Catalogue().apps) {
    for (const auto& file : {app.interstitialCreative, app.rewardedCreative, app.squareCreative}) {
      if (Service()->Downloads().IsQueued(peer.CreativeUrl(file))) waiting.push_back(peer.CreativeUrl(file));
    }
  }
  ASSERT_FALSE(waiting.empty());
  Service()->Deinitialize();
  EXPECT_EQ(Service()->Downloads().WaitingDownloads(), 0u);
  for (const auto& url : waiting) EXPECT_EQ(Service()->Downloads().FindRequest(url), nullptr) << url;

  // Ads of both units becoming ready shows that creatives can be fetched again after the stop.
  Service()->Initialize();
  ASSERT_TRUE(AdReady(AdUnit::Interstitial));
  ASSERT_TRUE(AdReady(AdUnit::Rewarded));
}

TEST_F(CreativeDownloadTest, NoAssetsServiceLeavesRequestsWaitingWithoutTakingSlots) {
  Start("");
  AssetsDownloadManager downloads;
  // Shutting down takes the assets service away, while the local manager stays usable because the
  // test owns it.
  Core::ShutDown(true);
  ASSERT_EQ(Core::GetService<Assets::IAssetsService>(), nullptr);
  downloads.QueueAssetDownload(peer.CreativeUrl(FirstApp().squareCreative), true, nullptr, 1);
  EXPECT_EQ(downloads.ActiveDownloads(), 0);
  EXPECT_EQ(downloads.WaitingDownloads(), 1u);
  EXPECT_EQ(peer.RequestsTo("/creatives/" + FirstApp().squareCreative), 0u);
}

}  // namespace
}  // namespace Velmora::CrossPromo::Testing

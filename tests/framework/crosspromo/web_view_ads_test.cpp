/*
 * Runs the three kinds of web view ad from download to close, with a desktop plug-in in place of
 * the real view. The fixture starts the service with consent granted; a test then waits until an
 * ad is ready, takes it from the service, attaches an event log and calls Show. Clicks and closes
 * are made through the plug-in by ad identifier, and their effects are seen only after stepping,
 * so the checks wait on the log, the plug-in's open views or the peer's requests. Two tests at the
 * end need no service and check the address rules and the download queue directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/app_paths.h"
#include "framework/crosspromo/downloads/request_priority_queue.h"
#include "framework/crosspromo/rewarded.h"
#include "framework/crosspromo/targets/store_address.h"
#include "framework/crosspromo/webview/banner.h"
#include "framework/crosspromo/webview/interstitial.h"
#include "framework/crosspromo/webview/rewarded_ad.h"
#include "framework/crosspromo/webview/banner_controller.h"
#include "framework/crosspromo/webview/interstitial_controller.h"
#include "framework/crosspromo/webview/rewarded_controller.h"
#include "platform/desktop/web_view_ads_plugin.h"
#include "tests/framework/crosspromo/crosspromo_fixture.h"

namespace Velmora::CrossPromo::Testing {
namespace {

using Platform::WebViewAdsPlugin;

// Binary mode keeps line endings untouched, so two creatives can be compared byte for byte. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What one ad raised, in order.
struct EventLog {
  std::vector<std::string> events;

  // The handlers hold a pointer to this log and are not removed here, so the log must stay where
  // it is for as long as the ad can raise events. Watch before Show, or early events are missed.
  void Watch(IAd& ad) {
    ad.Shown().Add([this] { events.push_back("shown"); });
    ad.Hidden().Add([this] { events.push_back("hidden"); });
    ad.ShowFailed().Add([this] { events.push_back("show-failed"); });
    ad.Clicked().Add([this] { events.push_back("clicked"); });
  }
  bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

class WebViewAdsTest : public CrossPromoTest {
 protected:
  void SetUp() override {
    GrantAll();
    // A full-screen ad stays until the test closes it.
    Platform::DesktopSettings::SetForTests(WebViewAdsPlugin::kCloseAfterSetting, -1);
    StartWithPeer();
  }
  // Returns the last entry of the plug-in's list, or nothing when no ad is open, so callers test
  // the result before using it.
  std::optional<Platform::WebViewAdView> OpenAd() const {
    const auto open = WebViewAdsPlugin::Open();
    if (open.empty()) return std::nullopt;
    return open.back();
  }
  std::vector<std::string> EventTypes() const {
    std::vector<std::string> types;
    for (const auto& body : peer.EventBodies()) types.push_back(body.value("event_type", ""));
    return types;
  }
};

TEST_F(WebViewAdsTest, CreativesArriveInTheTemporaryCacheWithAtMostThreeDownloadsAtATime) {
  // The peak is sampled once per step, so it may lie below the true one. Waiting until no download
  // is active makes the samples cover the whole run, and the lower bound of 1 below shows that
  // downloading was really observed.
  int mostActive = 0;
  ASSERT_TRUE(StepUntil([&] {
    mostActive = std::max(mostActive, Service()->Downloads().ActiveDownloads());
    return AllDelivered() && Service()->IsAdAvailable(AdUnit::Interstitial) && Service()->IsAdAvailable(AdUnit::Rewarded) &&
           Service()->IsAdAvailable(AdUnit::Banner) && Service()->Downloads().ActiveDownloads() == 0;
  }));
  EXPECT_GE(mostActive, 1);
  EXPECT_LE(mostActive, AssetsDownloadManager::kDefaultMaximumActiveDownloads);

  // GetAd returns the general ad type, and the local file is known only to the concrete one. A
  // null result here means either no ad or an ad of another kind.
  auto ad = std::dynamic_pointer_cast<Interstitial>(Service()->GetAd(AdUnit::Interstitial));
  ASSERT_TRUE(ad);
  const std::filesystem::path local = ad->LocalContentAssetUrl();
  // The assets service's temporary resources, which it ages out by itself.
  EXPECT_EQ(local.parent_path().filename(), "Temp") << local;
  const auto& first = peer.Catalogue().apps.front();
  EXPECT_EQ(ReadAll(local), ReadAll(peer.Catalogue().folder / first.interstitialCreative));
  // One request per address, however many ads name it.
  EXPECT_EQ(peer.RequestsTo("/creatives/" + first.interstitialCreative), 1u);
}

TEST_F(WebViewAdsTest, AnInterstitialShowsItsCreativeReportsItsEventsAndOpensTheStoreOnClick) {
  ASSERT_TRUE(AdReady(AdUnit::Interstitial));
  auto ad = std::dynamic_pointer_cast<Interstitial>(Service()->GetAd(AdUnit::Interstitial));
  ASSERT_TRUE(ad);
  EventLog log;
  log.Watch(*ad);
  ad->Show();
  ASSERT_TRUE(StepUntil([&] { return log.Has("shown"); }));
  const auto view = OpenAd();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->adId, ad->Identifier());
  EXPECT_EQ(view->creativePath, ad->LocalContentAssetUrl());
  EXPECT_FALSE(view->isVideo);
  EXPECT_TRUE(ad->ImpressionTracked());

  // The plug-in plays the part of the player's tap. The address that opens is in the store scheme
  // and carries the promoted app's id, so the click has passed through the store target rather
  // than opening the tracking address.
  ASSERT_TRUE(WebViewAdsPlugin::Click(ad->Identifier()));
  ASSERT_TRUE(StepUntil([&] { return log.Has("clicked"); }));
  const std::string appId = ad->CurrentlyDisplayedAdInfo().promotedAppId;
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=" + appId});

  ASSERT_TRUE(WebViewAdsPlugin::Close(ad->Identifier()));
  ASSERT_TRUE(StepUntil([&] { return log.Has("hidden"); }));
  // Comparing the whole list also proves that no event came twice and that the click did not hide
  // the ad by itself.
  EXPECT_EQ(log.events, (std::vector<std::string>{"shown", "clicked", "hidden"}));
  // The stand-in never opens a host page; it only saw its name.
  EXPECT_FALSE(WebViewAdsPlugin::HostPages().empty());
}

TEST_F(WebViewAdsTest, ARewardedAdClosesWithOrWithoutItsReward) {
  // The second round runs on the same service, so it also needs another rewarded ad to become
  // ready after the first was used up.
  for (const bool earned : {true, false}) {
    SCOPED_TRACE(earned);
    ASSERT_TRUE(AdReady(AdUnit::Rewarded));
    auto ad = std::dynamic_pointer_cast<Rewarded>(Service()->GetAd(AdUnit::Rewarded));
    ASSERT_TRUE(ad);
    // An optional keeps "not raised yet" apart from "closed without a reward"; with a plain bool
    // the round with false would pass before any event came.
    std::optional<bool> result;
    ad->HiddenWithResult().Add([&](bool granted) { result = granted; });
    EventLog log;
    log.Watch(*ad);
    ad->Show();
    ASSERT_TRUE(StepUntil([&] { return log.Has("shown"); }));
    ASSERT_TRUE(OpenAd() && OpenAd()->isVideo);
    ASSERT_TRUE(WebViewAdsPlugin::Close(OpenAd()->adId, earned));
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, earned);
    EXPECT_EQ(ad->GrantReward(), earned);
    // The wait above ends with the result event, and the plain hidden event may come after it, so
    // two more steps are allowed.
    Step(2);
    EXPECT_TRUE(log.Has("hidden"));
  }
}

TEST_F(WebViewAdsTest, ADestroyedFullScreenAdFailsItsShowOnTheNextFrameAndLeavesTheLiveTable) {
  ASSERT_TRUE(AdReady(AdUnit::Interstitial));
  ASSERT_TRUE(AdReady(AdUnit::Rewarded));
  for (const AdUnit unit : {AdUnit::Interstitial, AdUnit::Rewarded}) {
    auto& controller = Controller(unit);
    // The live count is on the concrete controllers, not on the type Controller returns. The
    // lambda uses the interstitial controller when the first cast succeeds and the rewarded one
    // otherwise.
    auto* webView = dynamic_cast<InterstitialController*>(&controller);
    auto* rewarded = dynamic_cast<RewardedController*>(&controller);
    const auto live = [&] { return webView ? webView->LiveAds() : rewarded->LiveAds(); };
    // Counts are compared with this starting value rather than with zero, because ads may already
    // be in the table. GetAd must add exactly one and Destroy must take exactly that one away.
    const std::size_t before = live();
    auto ad = Service()->GetAd(unit);
    ASSERT_TRUE(ad);
    EXPECT_EQ(live(), before + 1);
    ad->Destroy();
    EXPECT_EQ(live(), before);
    EventLog log;
    // The log is attached after Destroy, so the single failure recorded below belongs to Show.
    // Raising it a frame later lets a caller finish its own work after Show before its handler
    // runs.
    log.Watch(*ad);
    ad->Show();
    EXPECT_TRUE(log.events.empty()) << "not while the caller is still in Show";
    Step(1);
    EXPECT_EQ(log.events, std::vector<std::string>{"show-failed"});
    EXPECT_TRUE(WebViewAdsPlugin::Open().empty());
  }
}

TEST_F(WebViewAdsTest, ASecondBannerOverridesTheFirstWhichLeavesTheLiveTable) {
  ASSERT_TRUE(AdReady(AdUnit::Banner));
  // Both banners are taken before either is shown, so each has its own identifier and the lookups
  // below can tell which of them was dropped.
  auto first = std::dynamic_pointer_cast<Banner>(Service()->GetAd(AdUnit::Banner));
  auto second = std::dynamic_pointer_cast<Banner>(Service()->GetAd(AdUnit::Banner));
  ASSERT_TRUE(first && second);
  EventLog firstLog;
  EventLog secondLog;
  firstLog.Watch(*first);
  secondLog.Watch(*second);
  first->Show();
  ASSERT_TRUE(StepUntil([&] { return firstLog.Has("shown"); }));
  second->Show();
  ASSERT_TRUE(StepUntil([&] { return secondLog.Has("shown") && Logged(::Engine::LogKind::Warning, "another banner"); }));
  auto* banners = dynamic_cast<BannerController*>(&Controller(AdUnit::Banner));
  ASSERT_NE(banners, nullptr);
  // Being overridden removes the first banner from the table without a call to Destroy, and just
  // one view stays open, the second's.
  EXPECT_EQ(banners->FindAd(first->Identifier()), nullptr);
  EXPECT_NE(banners->FindAd(second->Identifier()), nullptr);
  ASSERT_EQ(WebViewAdsPlugin::Open().size(), 1u);
  EXPECT_EQ(WebViewAdsPlugin::Open()[0].adId, second->Identifier());

  second->Destroy();
  // The view closes some steps after Destroy, so the test waits for the plug-in's list to empty
  // before looking the banner up.
  ASSERT_TRUE(StepUntil([&] { return WebViewAdsPlugin::Open().empty(); }));
  EXPECT_EQ(banners->FindAd(second->Identifier()), nullptr);
}

TEST_F(WebViewAdsTest, AMissingCreativeIsReportedAsAFailedShow) {
  ASSERT_TRUE(AdReady(AdUnit::Interstitial));
  auto ad = std::dynamic_pointer_cast<Interstitial>(Service()->GetAd(AdUnit::Interstitial));
  ASSERT_TRUE(ad);
  // The file goes only after the ad was ready and handed out, so the failure has to be found
  // during Show and not when the ad is chosen.
  std::filesystem::remove(ad->LocalContentAssetUrl());
  EventLog log;
  log.Watch(*ad);
  ad->Show();
  ASSERT_TRUE(StepUntil([&] { return log.Has("show-failed"); }));
  EXPECT_FALSE(log.Has("shown"));
  EXPECT_FALSE(ad->ImpressionTracked());
}

TEST_F(WebViewAdsTest, AnImpressionGoesToTheAppsOwnAddressOrElseBecomesADisplayEvent) {
  // The catalogue has apps of both kinds; a few shows reach both.
  std::set<bool> kinds;
  // The loop ends as soon as both kinds were seen: if the first two ads differ it runs twice. The
  // limit of six stops it when one kind never turns up, and the check after the loop then fails.
  for (int i = 0; i < 6 && kinds.size() < 2; ++i) {
    ASSERT_TRUE(AdReady(AdUnit::Interstitial));
    auto ad = std::dynamic_pointer_cast<Interstitial>(Service()->GetAd(AdUnit::Interstitial));
    ASSERT_TRUE(ad);
    const auto& apps = peer.Catalogue().apps;
    const auto found = std::find_if(apps.begin(), apps.end(),
                                    [&](const auto& app) { return app.appId == ad->CurrentlyDisplayedAdInfo().promotedAppId; });
    ASSERT_NE(found, apps.end());
    const auto& app = *found;
    SCOPED_TRACE(app.appId);
    kinds.insert(app.ownImpression);
    // The peer keeps the events of earlier rounds, so a new one is recognised by the count growing
    // by one, not by its total.
    const std::size_t eventsBefore = peer.EventBodies().size();
    ad->Show();
    if (app.ownImpression) {
      const std::size_t pings = peer.RequestsTo("/impression/" + app.appId);
      ASSERT_TRUE(StepUntil([&] { return peer.RequestsTo("/impression/" + app.appId) == pings + 1; }));
      // The ping has arrived by now, but a wrongly added display event could still be on its way,
      // so the test allows 100 ms before checking that none came.
      Settle(std::chrono::milliseconds(100));
      EXPECT_EQ(peer.EventBodies().size(), eventsBefore) << "a taken impression goes no further";
    } else {
      ASSERT_TRUE(StepUntil([&] { return peer.EventBodies().size() == eventsBefore + 1; }));
      const auto event = peer.EventBodies().back();
      EXPECT_EQ(event.value("promoted_app_id", ""), app.appId);
      EXPECT_EQ(event.value("placement_name", ""), "interstitial");
      EXPECT_EQ(event.value("tracking_idfa", ""), PrivacyScript::Current().advertisingId.Id);
    }
    // Each round closes its ad and waits for the view to go, so that the next Show does not meet
    // an ad that is still open.
    ASSERT_TRUE(WebViewAdsPlugin::Close(ad->Identifier()));
    ASSERT_TRUE(StepUntil([&] { return WebViewAdsPlugin::Open().empty(); }));
  }
  EXPECT_EQ(kinds.size(), 2u);
}

// Where a click may lead: the store's pages become its own scheme, other web pages stay, the rest is
// never opened.
TEST(StoreAddressTest, OpensOnlyWebAndStoreAddresses) {
  struct Case {
    const char* target;
    std::optional<std::string> opened;
  };
  // The host is matched by whole labels. "eu.apps.store.example" is a subdomain and becomes a
  // store address; "notapps.store.example" merely ends in similar letters, and the attacker.test
  // host merely begins with the store's name, so both stay ordinary web pages.
  const Case cases[] = {
      {"https://apps.store.example/details?id=com.a", "market://details?id=com.a"},
      {"https://eu.apps.store.example/details?id=com.a", "market://details?id=com.a"},
      {"https://apps.store.example.attacker.test/details?id=com.a", "https://apps.store.example.attacker.test/details?id=com.a"},
      {"https://notapps.store.example/x", "https://notapps.store.example/x"},
      {"http://promoted.example/page", "http://promoted.example/page"},
      {"javascript:alert(1)", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"market://details?id=com.a", std::nullopt},
      {"/relative/path", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StoreAddress::ToOpenedAddress(c.target), c.opened) << c.target;
  // The two checks differ on purpose of use: a redirect already in the store scheme is refused
  // above, yet the opener must accept that scheme because converted addresses use it. The scheme
  // with nothing after it is refused.
  EXPECT_TRUE(Platform::UrlOpener::IsOpenable("market://details?id=com.a"));
  EXPECT_FALSE(Platform::UrlOpener::IsOpenable("market://"));
  EXPECT_FALSE(Platform::UrlOpener::IsOpenable("intent://x"));
}

TEST(RequestPriorityQueueTest, LowerPrioritiesComeFirstEqualOnesInArrivalOrderAndAChangeKeepsThePlace) {
  RequestPriorityQueue queue;
  // Arrival order differs from priority order, and two priorities occur twice, so both rules are
  // visible in the result: a and b at 1, then c and d at 5.
  const std::pair<const char*, double> requests[] = {{"c", 5}, {"a", 1}, {"d", 5}, {"b", 1}, {"e", 9}, {"x", 7}};
  for (const auto& [url, priority] : requests) {
    auto request = std::make_shared<AssetRequest>();
    request->remoteUrl = url;
    queue.Add(request, priority);
  }
  // This moves x from 7 to 5, where it ties with c and d. It arrived after both, so it comes out
  // behind them and still ahead of e at 9, giving "abcdxe".
  queue.SetPriority("x", 5);
  EXPECT_TRUE(queue.Contains("x"));
  // PopFirst returns null once the queue is empty, which ends the loop; a popped request is also
  // forgotten by address, as the last check shows.
  std::string order;
  while (auto request = queue.PopFirst()) order += request->remoteUrl;
  EXPECT_EQ(order, "abcdxe");
  EXPECT_EQ(queue.Count(), 0u);
  EXPECT_FALSE(queue.Contains("a")) << "a taken request may be asked for again";
}

}  // namespace
}  // namespace Velmora::CrossPromo::Testing

/*
 * Checks what happens to a click or an impression after the ad has reported it. The click tests
 * script the peer's reply to the click address, run the store target by itself and step until its
 * task is done, then compare the task's result with the addresses collected in `opened`. The
 * impression test goes through the running service instead and takes the request that reaches the
 * peer as proof of delivery.
 */
#include <gtest/gtest.h>

#include "framework/crosspromo/targets/redirect_and_open_store_click_target.h"
#include "tests/framework/crosspromo/crosspromo_fixture.h"

namespace Velmora::CrossPromo::Testing {
namespace {

using TestPeers::HttpReply;

class TargetsTest : public CrossPromoTest {};

// The click address's first answer decides what opens: the store's pages through the store scheme,
// other web pages as they are, anything else nothing.
TEST_F(TargetsTest, TheStoreClickTargetOpensOnlyWhatTheRedirectMayOpen) {
  struct Case {
    const char* name;
    HttpReply reply;
    std::optional<std::string> opened;  // "" stands for the click address itself
  };
  const Case cases[] = {
      {"StorePage", HttpReply::Redirect("https://apps.store.example/details?id=com.a"), "market://details?id=com.a"},
      {"StoreSubdomain", HttpReply::Redirect("https://eu.apps.store.example/details?id=com.b"), "market://details?id=com.b"},
      {"LookalikeHost", HttpReply::Redirect("https://apps.store.example.evil.test/x"), "https://apps.store.example.evil.test/x"},
      {"Script", HttpReply::Redirect("javascript:alert(1)"), std::nullopt},
      {"LocalFile", HttpReply::Redirect("file:///etc/passwd"), std::nullopt},
      {"Relative", HttpReply::Redirect("/elsewhere"), std::nullopt},
      {"NoRedirect", HttpReply::Text("ok"), ""},
      {"Dropped", HttpReply::Dropped(), std::nullopt},
  };
  Start("");
  RedirectAndOpenStoreClickTarget target;
  target.Initialize();
  // One target serves all the cases, so the collected addresses are cleared each time and every
  // case gets a path of its own, which keeps the scripted replies apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    const std::string path = std::string("/click/") + c.name;
    peer.Http().Reply("GET", path, c.reply);
    DisplayedAdInfo info;
    info.clickTrackingUrl = peer.Url(path);
    auto task = target.ExecuteClick(AdUnit::Interstitial, info);
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }));
    // The result is true exactly when something was opened. NoRedirect expects the click address
    // itself and true, while Dropped, which got no answer at all, expects false and nothing
    // opened.
    EXPECT_EQ(task.Result(), c.opened.has_value());
    if (c.opened) {
      EXPECT_EQ(opened, std::vector<std::string>{c.opened->empty() ? info.clickTrackingUrl : *c.opened});
    } else {
      EXPECT_TRUE(opened.empty());
    }
  }
}

TEST_F(TargetsTest, AClickWithAnAlternativeAddressIsLeftToTheNextTarget) {
  Start("");
  RedirectAndOpenStoreClickTarget target;
  target.Initialize();
  DisplayedAdInfo info;
  info.clickTrackingUrl = peer.Url("/click/x");
  // The alternative address alone decides this: although a click address is set as well, the
  // target returns false without sending a request, so the click is not counted twice when another
  // target takes it.
  info.alternativeClickUrl = "https://promoted.example/";
  auto task = target.ExecuteClick(AdUnit::Banner, info);
  ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }));
  EXPECT_FALSE(task.Result());
  EXPECT_EQ(peer.Http().RequestCount(), 0u);
}

TEST_F(TargetsTest, AnImpressionWhoseQueueStepFailsIsLoggedAndStillReachesTheTargets) {
  GrantAll();
  StartWithPeer();
  ASSERT_TRUE(StepUntil([&] { return AllDelivered(); }));
  const auto& app = peer.Catalogue().apps.front();
  // The test recognises delivery by a request to the app's own impression address, so the chosen
  // app must have one.
  ASSERT_TRUE(app.ownImpression);
  DisplayedAdInfo info;
  info.promotedAppId = app.appId;
  info.impressionTrackingUrl = peer.Url("/impression/" + app.appId);
  // Only the ad unit is bad here; the info is complete. The error must carry the number 7, and the
  // ping must arrive all the same.
  Service()->ExecuteImpression(static_cast<AdUnit>(7), info);
  EXPECT_TRUE(Logged(::Engine::LogKind::Error, "7"));
  ASSERT_TRUE(StepUntil([&] { return peer.RequestsTo("/impression/" + app.appId) == 1; }));
}

}  // namespace
}  // namespace Velmora::CrossPromo::Testing

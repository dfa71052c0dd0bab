/*
 * Starts the framework with the cross-promotion service and reads the outcome from the log, the
 * service and the peer's request counts. One test turns the logged initialization lines into
 * positions and compares them. The other starts the framework again for each unusable
 * configuration and checks that only the service fails, offering no ads and sending nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/framework/crosspromo/crosspromo_fixture.h"

namespace Velmora::CrossPromo::Testing {
namespace {

class ServiceStartTest : public CrossPromoTest {
 protected:
  // A name that was never reported gives -1, which is less than any real index, so callers assert
  // a position of at least 0 before comparing. Without that, an absent service would count as
  // started early.
  std::ptrdiff_t Position(const std::vector<std::string>& order, const std::string& name) const {
    const auto found = std::find(order.begin(), order.end(), name);
    return found == order.end() ? -1 : found - order.begin();
  }
};

TEST_F(ServiceStartTest, StartsAfterConsentTheIdentifierAndTheMetadataWithTheAssetsServiceBeforeIt) {
  GrantAll();
  StartWithPeer();
  ASSERT_TRUE(Core::IsInitialized());
  const auto order = ReportedOrder("Initialize service of type '");
  const auto service = Position(order, kCrossPromoServiceTypeName);
  ASSERT_GE(service, 0);
  for (const char* before : {"Tests.ScriptedConsentService", "Tests.ScriptedAdvertisingIdService",
                             "Velmora.Metadata.ApplicationMetadataService", "Velmora.Assets.AssetsService"}) {
    const auto position = Position(order, before);
    ASSERT_GE(position, 0) << before;
    EXPECT_LT(position, service) << before;
  }
  // The SDK finds it by its abstract class.
  EXPECT_EQ(Core::GetService<CrossPromoService>(), Service());
}

TEST_F(ServiceStartTest, ANodeWithoutAWaterfallSourceFailsTheServiceButNotTheFrameworksStart) {
  struct Case {
    const char* name;
    std::string nodes;
    const char* logged;
  };
  const Case cases[] = {
      {"NoSource", "\"CrossPromo\": {}", CrossPromoServiceImpl::kNoSource},
      {"NotASource", "\"CrossPromo\": {\"waterfallsSource\": \"Velmora.CrossPromo.CrossPromoConfigNode\"}",
       CrossPromoServiceImpl::kWrongSource},
      {"UnknownType", "\"CrossPromo\": {\"waterfallsSource\": \"Nowhere.Source\"}", CrossPromoServiceImpl::kWrongSource},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own start: the cached configuration is dropped so that the new nodes are
    // read, and the log is cleared because two cases expect the same message and the earlier one
    // could satisfy the later.
    Core::ShutDown(true);
    ConfigTools::ResetConfigCache();
    Core::Reset(registry_);
    logs_.Clear();
    Start(c.nodes);
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_TRUE(Logged(::Engine::LogKind::Error, c.logged));
    ASSERT_TRUE(Service());
    EXPECT_FALSE(Service()->IsAdAvailable(AdUnit::Interstitial));
    EXPECT_EQ(Service()->GetAd(AdUnit::Interstitial), nullptr);
    // A request could only show up with a delay, so time has to pass before a count of zero means
    // anything.
    Settle(std::chrono::milliseconds(100));
    EXPECT_EQ(peer.RequestsTo("/api/queue"), 0u);
  }
}

}  // namespace
}  // namespace Velmora::CrossPromo::Testing

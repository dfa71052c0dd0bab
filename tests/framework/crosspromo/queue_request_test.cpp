/*
 * Drives the queue request from service start to delivered ads and checks what is sent, when it is
 * sent and how a reply is handled. The service tests script consent and the peer's answers, start
 * the framework, step frames until a result shows and then count requests; scripting comes first
 * because the request can leave during start-up. Smaller tests call the redaction, address and
 * upgrade code directly, without starting the service.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/core/build_info/build_stamp.h"
#include "framework/crosspromo/ad_unit_name.h"
#include "framework/crosspromo/vosk/vosk_exchange.h"
#include "tests/framework/crosspromo/crosspromo_fixture.h"

namespace Velmora::CrossPromo::Testing {
namespace {

using Answer = TestPeers::PromoPeer::QueueAnswer;
using Engine::LogKind;

// Must equal the identifier PrivacyScript answers by default, because tests compare it with what
// the peer received.
constexpr const char* kIdentifier = "6f1c2a9e-4b7d-4c1a-9e3f-2b8d7c6a5e40";

class QueueRequestTest : public CrossPromoTest {};

TEST_F(QueueRequestTest, StartsFromItsNodesAndFillsEveryUnitFromOneExactRequest) {
  GrantAll();
  StartWithPeer();
  ASSERT_TRUE(Service());
  ASSERT_TRUE(Service()->IsInitialized());
  ASSERT_TRUE(StepUntil([&] { return AllDelivered(); }));

  const auto bodies = peer.QueueBodies();
  ASSERT_EQ(bodies.size(), 1u);
  // Region and language come from the de-AT locale the fixture sets, and the identifier from the
  // scripted service. "video" stands for the embedded square: with banners and rewarded turned
  // off, the request still names it and the square is delivered.
  const nlohmann::json expected = {{"idfa", kIdentifier},
                                   {"idfv", nullptr},
                                   {"app_id", std::string(BuildStamp::kApplicationIdentifier)},
                                   {"device_region", "AT"},
                                   {"device_language", "de"},
                                   {"ad_units", {"banner", "video", "interstitial", "rewarded"}}};
  EXPECT_EQ(bodies[0], expected);
  for (const AdUnit unit : {AdUnit::EmbeddedSquare, AdUnit::Banner, AdUnit::Interstitial, AdUnit::Rewarded}) {
    EXPECT_NE(Service()->GetAdUnitConfiguration(unit), nullptr) << AdUnitName(unit);
  }
}

TEST_F(QueueRequestTest, AsksOnlyForTheUnitsItsNodeUses) {
  GrantAll();
  StartWithPeer("", "\"queryForBanners\": false, \"queryForRewarded\": false");
  ASSERT_TRUE(peer.Http().WaitForRequests(1));
  // Waiting for the two wanted units first gives the checks on the absent ones meaning, since the
  // reply has been handled by then.
  ASSERT_TRUE(StepUntil([&] { return Delivered(AdUnit::Interstitial) && Delivered(AdUnit::EmbeddedSquare); }));
  EXPECT_EQ(peer.QueueBodies().at(0)["ad_units"], nlohmann::json({"video", "interstitial"}));
  EXPECT_FALSE(Delivered(AdUnit::Banner));
  EXPECT_FALSE(Delivered(AdUnit::Rewarded));
}

// The identifier goes out only where the player granted it; every other case sends zeroes.
struct IdentifierCase {
  const char* name;
  std::optional<ConsentStatus> consent;  // none: the framework has no consent service
  bool identifierSupported;
  // A non-empty text makes the identifier count as unreadable, even when consent is granted.
  const char* identifierError;
  const char* expectedIdfa;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of raw bytes.
void PrintTo(const IdentifierCase& c, std::ostream* out) { *out << c.name; }

class QueueIdentifierTest : public CrossPromoTest, public ::testing::WithParamInterface<IdentifierCase> {
 public:
  // GetParam works here because GoogleTest sets the parameter before it builds the fixture. An
  // empty consent makes the fixture leave out the consent module and the Firebase ones.
  QueueIdentifierTest() : CrossPromoTest(PrivacyServices{.consent = GetParam().consent.has_value()}) {}
};

TEST_P(QueueIdentifierTest, SendsTheIdentifierOnlyWhenGranted) {
  const IdentifierCase& c = GetParam();
  if (c.consent) PrivacyScript::Current().statuses[ConsentType::AdvertisingIdentifier] = *c.consent;
  PrivacyScript::Current().advertisingId.IsSupported = c.identifierSupported;
  PrivacyScript::Current().advertisingId.ErrorMessage = c.identifierError;
  StartWithPeer();
  // Denied consent does not hold the request back; it still goes out, with zeroes in "idfa".
  // Unknown consent is different and makes it wait.
  ASSERT_TRUE(StepUntil([&] { return peer.QueueBodies().size() == 1; }));
  EXPECT_EQ(peer.QueueBodies()[0]["idfa"], c.expectedIdfa);
}

// Only the first case expects the real identifier. The last two keep consent granted and change
// one property each, so their zeroes come from the error text or the missing support.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueueIdentifierTest,
    ::testing::Values(IdentifierCase{"Granted", ConsentStatus::Granted, true, "", kIdentifier},
                      IdentifierCase{"Denied", ConsentStatus::Denied, true, "", Vosk::kZeroIdfa},
                      IdentifierCase{"WithoutConsentService", std::nullopt, true, "", Vosk::kZeroIdfa},
                      IdentifierCase{"GrantedButUnreadable", ConsentStatus::Granted, true, "no provider", Vosk::kZeroIdfa},
                      IdentifierCase{"GrantedButUnsupported", ConsentStatus::Granted, false, "", Vosk::kZeroIdfa}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueRequestTest, WaitsForAnUnknownConsentAndAsksOnceItIsGiven) {
  // GrantAll is left out, so the consent reads as Unknown and the request has to wait.
  StartWithPeer();
  Settle();
  EXPECT_EQ(peer.RequestsTo("/api/queue"), 0u);
  Core::GetService<Privacy::IConsentService>()->SetConsentStatus(ConsentType::Analytics, ConsentStatus::Granted);
  Settle();
  EXPECT_EQ(peer.RequestsTo("/api/queue"), 0u) << "another consent is not the identifier's";
  Core::GetService<Privacy::IConsentService>()->SetConsentStatus(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
  ASSERT_TRUE(StepUntil([&] { return peer.QueueBodies().size() == 1; }));
  EXPECT_EQ(peer.QueueBodies()[0]["idfa"], kIdentifier);
  // Only the first answer counts: a later change asks nothing more.
  Core::GetService<Privacy::IConsentService>()->SetConsentStatus(ConsentType::AdvertisingIdentifier, ConsentStatus::Denied);
  Settle();
  EXPECT_EQ(peer.RequestsTo("/api/queue"), 1u);
}

TEST_F(QueueRequestTest, ADeinitialisedSourceNoLongerListensToConsent) {
  StartWithPeer();
  // Only the promotion service is stopped; the consent service still raises its event, and no
  // request may follow from it.
  const auto consent = Core::GetService<Privacy::IConsentService>();
  Service()->Deinitialize();
  consent->SetConsentStatus(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
  Settle();
  EXPECT_EQ(peer.RequestsTo("/api/queue"), 0u);
}

TEST_F(QueueRequestTest, NeverLogsTheIdentifier) {
  GrantAll();
  // A refused request logs what was sent and what came back.
  peer.ScriptQueue({Answer::BadRequest});
  StartWithPeer();
  // The error entry is awaited before the scan, which would otherwise pass without the refused
  // request having been logged.
  ASSERT_TRUE(StepUntil([&] { return Logged(LogKind::Error, "Bad Request"); }));
  for (const auto& entry : logs_.Entries()) EXPECT_EQ(entry.message.find(kIdentifier), std::string::npos) << entry.message;
  EXPECT_EQ(peer.RequestsTo("/api/queue"), 1u) << "a bad request is not tried again";
}

TEST(QueueRedactionTest, ReplacesEveryIdentifierMemberAtAnyDepth) {
  // Covers a member at the top, one whose name only ends in "idfa", and one inside an array
  // element. The kept "e" shows that other values stay readable.
  const std::string body = R"({"idfa":"a-b","nested":{"tracking_idfa":"c-d","keep":"e"},"list":[{"idfa":"f"}]})";
  const auto redacted = Vosk::RedactedBody(body);
  // The quotes around f matter: a bare f would also match the one in the key "idfa".
  for (const char* secret : {"a-b", "c-d", "\"f\""}) EXPECT_EQ(redacted.find(secret), std::string::npos) << redacted;
  EXPECT_NE(redacted.find("\"e\""), std::string::npos);
  // An answer that is not JSON (a proxy's error page echoing the request) still hides the identifier.
  const auto text = Vosk::RedactedBody(std::string("bad request: idfa=") + kIdentifier);
  EXPECT_EQ(text.find(kIdentifier), std::string::npos) << text;
  EXPECT_NE(text.find("bad request: idfa="), std::string::npos) << text;
}

// Where a request may go: https (verified by the client) or plain http to this machine only.
struct EndpointCase {
  const char* serviceUrl;
  const char* expected;  // null: refused
};

class ServiceEndpointTest : public ::testing::TestWithParam<EndpointCase> {
 protected:
  Velmora::Testing::LogCapture logs_;
};

TEST_P(ServiceEndpointTest, AcceptsOnlySafeAddresses) {
  const auto endpoint = Vosk::ServiceEndpoint(GetParam().serviceUrl, Vosk::kQueuePath);
  if (GetParam().expected == nullptr) {
    EXPECT_FALSE(endpoint);
    EXPECT_EQ(logs_.Entries().size(), 1u);
  } else {
    EXPECT_EQ(endpoint, std::optional<std::string>(GetParam().expected));
  }
}

// The path in the service address is replaced and its query kept: "/v1?key=1" becomes
// "/api/queue?key=1", and port 8443 stays. Plain http is judged by the whole host, so a name that
// merely begins like the loopback address is refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ServiceEndpointTest,
    ::testing::Values(EndpointCase{"https://promo.example/", "https://promo.example/api/queue"},
                      EndpointCase{"https://promo.example:8443/v1?key=1", "https://promo.example:8443/api/queue?key=1"},
                      EndpointCase{"http://127.0.0.1:8787/", "http://127.0.0.1:8787/api/queue"},
                      EndpointCase{"http://localhost:8787/", "http://localhost:8787/api/queue"},
                      EndpointCase{"http://[::1]:8787/", "http://[::1]:8787/api/queue"},
                      EndpointCase{"http://promo.example/", nullptr},
                      EndpointCase{"http://127.0.0.1.promo.example/", nullptr},
                      EndpointCase{"ftp://127.0.0.1/", nullptr},
                      EndpointCase{"file:///etc/passwd", nullptr},
                      EndpointCase{"", nullptr},
                      EndpointCase{"https://promo.example/\nHost: x", nullptr}));

TEST_F(QueueRequestTest, RefusesAnUnsafeServiceAddressAndSendsNothing) {
  GrantAll();
  Start(CrossPromoNode() + ", \"CrossPromo.Vosk\": {\"serviceUrl\": \"http://" + std::string("192.0.2.1") + ":" +
        std::to_string(peer.Http().Port()) + "/\"}");
  Settle();
  EXPECT_TRUE(Logged(LogKind::Error, "192.0.2.1"));
  // The log is counted because a request to another host would never show up in the peer's own
  // count.
  EXPECT_EQ(CountLogged("Querying"), 0u);
}

TEST_F(QueueRequestTest, UpgradesTheDefaultServersPlainAddressWhenTheNodeLoads) {
  Vosk::VoskConfigNode node;
  node.serviceUrl = Vosk::VoskConfigNode::kPlainDefaultServiceUrl;
  EXPECT_TRUE(node.UpgradeVersion());
  EXPECT_EQ(node.serviceUrl, Vosk::VoskConfigNode::kDefaultServiceUrl);
  // The address is already the new one, so a repeated upgrade changes nothing and returns false.
  EXPECT_FALSE(node.UpgradeVersion());
  node.serviceUrl = "http://127.0.0.1:1/";
  EXPECT_FALSE(node.UpgradeVersion()) << "only the default server moves";
  EXPECT_EQ(node.serviceUrl, "http://127.0.0.1:1/");
}

// What each scripted queue answer leaves: whether ads arrive, how often it was asked, what is said.
struct ReplyCase {
  const char* name;
  Answer answer;
  bool delivered;
  std::size_t requests;
  LogKind kind;
  const char* logged;
};
void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class QueueReplyTest : public CrossPromoTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(QueueReplyTest, HandlesTheReply) {
  const ReplyCase& c = GetParam();
  GrantAll();
  peer.ScriptQueue({c.answer});
  StartWithPeer();
  // The log text marks the end of handling, and 20 seconds leave room for three attempts. Settle
  // then lets an extra request arrive before the count is taken.
  ASSERT_TRUE(StepUntil([&] { return Logged(c.kind, c.logged); }, std::chrono::seconds(20)));
  Settle();
  EXPECT_EQ(AllDelivered(), c.delivered);
  EXPECT_EQ(peer.RequestsTo("/api/queue"), c.requests);
}

// Server errors and dropped connections end after three attempts, while an answer that arrives but
// holds nothing usable ends after one. A different app id is only a warning, and its ads are used.
INSTANTIATE_TEST_SUITE_P(
    Replies, QueueReplyTest,
    ::testing::Values(
        ReplyCase{"OtherAppIdIsWarnedAboutAndUsed", Answer::OtherAppId, true, 1, LogKind::Warning, "different app id"},
        ReplyCase{"NoContent", Answer::NoContent, false, 1, LogKind::Info, "no content is available"},
        ReplyCase{"EmptyQueues", Answer::EmptyQueues, false, 1, LogKind::Warning, "the queue is empty"},
        ReplyCase{"ServerErrorIsTriedThreeTimes", Answer::ServerError, false, 3, LogKind::Error, "after 3 failed attempts"},
        ReplyCase{"DroppedIsTriedThreeTimes", Answer::Dropped, false, 3, LogKind::Error, "after 3 failed attempts"},
        ReplyCase{"NotAnObject", Answer::NotAnObject, false, 1, LogKind::Warning, "response body is null"},
        ReplyCase{"WithoutAdUnits", Answer::WithoutAdUnits, false, 1, LogKind::Error, "ad_units"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueRequestTest, ASecondAttemptThatSucceedsDeliversTheAds) {
  GrantAll();
  peer.ScriptQueue({Answer::ServerError, Answer::Good});
  StartWithPeer();
  ASSERT_TRUE(StepUntil([&] { return AllDelivered(); }, std::chrono::seconds(20)));
  EXPECT_EQ(peer.RequestsTo("/api/queue"), 2u);
}

TEST_F(QueueRequestTest, ShutDownDuringASlowRequestDropsItsReplyAndStartsAgainCleanly) {
  GrantAll();
  peer.SetSlowDelay(std::chrono::milliseconds(600));
  peer.ScriptQueue({Answer::Slow, Answer::Good});
  StartWithPeer();
  // Stopping only after the peer has the request makes sure it is under way rather than never
  // sent.
  ASSERT_TRUE(peer.Http().WaitForRequests(1));
  auto service = Service();
  service->Deinitialize();
  EXPECT_FALSE(service->IsInitialized());
  // 900 ms outlast the 600 ms delay, so the late reply falls due while the service is stopped, and
  // the controller must stay unavailable.
  Settle(std::chrono::milliseconds(900));
  EXPECT_FALSE(Controller(AdUnit::Interstitial).IsAvailable());

  service->Initialize();
  ASSERT_TRUE(StepUntil([&] { return AllDelivered(); }));
  // The slow request and the one after the restart make two: the restart asks anew rather than
  // using the dropped reply.
  EXPECT_EQ(peer.RequestsTo("/api/queue"), 2u);
}

}  // namespace
}  // namespace Velmora::CrossPromo::Testing

/*
 * Runs the consent service from configuration to stored status, with the desktop popup in some
 * tests and scripted views in the others. Node and Entry build the configuration, the service
 * creates views and storage from the type names in it, and the views report to a process-wide
 * journal. Answers are then compared with the announced changes, the stored preferences and the
 * number of saves. The advertising identifier is the exception throughout: its status is read from
 * the device switch and not from storage. Stored statuses and scripted answers have to be set
 * before the ask that uses them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/storage/prefs.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/privacy/i_consent_view.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "framework/core/utility/native_proxy_utility.h"
#include "framework/privacy/preferences_consent_status_data.h"
#include "platform/desktop/privacy_popup_plugin.h"
#include "tests/framework/privacy/privacy_fixture.h"

namespace Velmora::Testing {
namespace {

using Privacy::ConsentState;
using Privacy::ConsentStatus;
using Privacy::ConsentType;
using Privacy::ConsentViewResult;

// The two masks share no bit, so each kind belongs to one view, and both entries are asked without
// a call from the game.
constexpr const char* kShippedLikeNode =
    R"({"consentTypeViewConfigurations": [
         {"consentType": 7, "consentViewTypeName": "Velmora.Consent.PrivacyPolicyView", "askForConsentAutomatically": true},
         {"consentType": 8, "consentViewTypeName": "Velmora.Consent.AdvertisingIdentifierConsentView", "askForConsentAutomatically": true}],
       "consentManagementViewTypeName": "", "consentStatusDataTypeName": "Velmora.Consent.PreferencesConsentStatusData"})";

// What the scripted views saw, in showing order.
struct ViewJournal {
  std::vector<std::string> shown;
  // Runs parallel to shown: the entry at an index holds the states passed to the view at the same
  // index.
  std::vector<std::vector<ConsentState>> given;
  // Keyed by view name. A view without an entry hands back the states it was given.
  std::map<std::string, ConsentViewResult> answers;
  // One journal for the process, because the service creates the views from type names and a test
  // has no instance to pass it to.
  static ViewJournal& Current() {
    static ViewJournal journal;
    return journal;
  }
};

// A view that answers at once with what the test scripted for its name.
template <int Id, ConsentType Supported>
class ScriptedView : public Privacy::IConsentView {
 public:
  // The same text serves as registry name, configuration value and journal key, so a different Id
  // gives a separate view type.
  static std::string Name() { return "Tests.ScriptedView" + std::to_string(Id); }
  ConsentType SupportedConsentTypes() const override { return Supported; }
  Engine::Task<ConsentViewResult> Show(const std::vector<ConsentState>& states) override {
    auto& journal = ViewJournal::Current();
    journal.shown.push_back(Name());
    journal.given.push_back(states);
    auto answer = journal.answers.find(Name());
    // Echoing the given states acts as an answer that changes nothing, which several tests rely on
    // for views they do not script.
    return Engine::Task<ConsentViewResult>::FromResult(answer != journal.answers.end() ? answer->second
                                                                                        : ConsentViewResult(states));
  }
};
using ViewA = ScriptedView<1, ConsentType::All>;
using ViewB = ScriptedView<2, ConsentType::All>;
using NarrowView = ScriptedView<3, ConsentType::PrivacyPolicy>;

// Counts saves so a test can see one save per ask.
class CountingStatusData : public Privacy::IConsentStatusData {
 public:
  // Static because the service creates its own storage object, which the test does not hold.
  static int& Saves() {
    static int saves = 0;
    return saves;
  }
  Engine::Task<> WaitForInitialization() override { return Engine::Task<>::FromResult(); }
  ConsentStatus GetConsentStatus(ConsentType type) const override { return inner_.GetConsentStatus(type); }
  // Statuses pass through to the real preferences storage, so tests can read the stored integers
  // directly.
  void SetConsentStatus(ConsentType type, ConsentStatus status) override { inner_.SetConsentStatus(type, status); }
  // Counts and reports success without asking the inner storage to save; the values are already
  // readable through Prefs at this point.
  Engine::Task<bool> SaveConsentStatuses() override {
    ++Saves();
    return Engine::Task<bool>::FromResult(true);
  }

 private:
  Privacy::PreferencesConsentStatusData inner_;
};

// The framework modules go first, since the test types name two of their interfaces as bases.
// Storage and view types must be known here before a configuration can refer to them.
void RegisterTestTypes() {
  auto& registry = TypeRegistry::Global();
  RegisterFrameworkModules();
  registry.Add<ViewA>(ViewA::Name()).Base<Privacy::IConsentView>();
  registry.Add<ViewB>(ViewB::Name()).Base<Privacy::IConsentView>();
  registry.Add<NarrowView>(NarrowView::Name()).Base<Privacy::IConsentView>();
  registry.Add<CountingStatusData>("Tests.CountingStatusData").Base<Privacy::IConsentStatusData>();
}

// The mask is a sum of kind bits: 1 is the privacy policy, 2 analytics and 8 the advertising
// identifier, so 3 covers the first two. The view name is inserted without escaping and must not
// contain quotes.
std::string Entry(int mask, const std::string& view, bool automatic) {
  return "{\"consentType\": " + std::to_string(mask) + ", \"consentViewTypeName\": \"" + view +
         "\", \"askForConsentAutomatically\": " + (automatic ? "true" : "false") + "}";
}
// An empty management name means that no management view is configured. Storage defaults to the
// counting class, so save counts work unless a test names another one.
std::string Node(const std::vector<std::string>& entries, const std::string& management = "",
                 const std::string& storage = "Tests.CountingStatusData") {
  std::string list;
  // The separator is chosen while list is still empty for the first entry, so there is no leading
  // comma.
  for (const auto& entry : entries) list += (list.empty() ? "" : ", ") + entry;
  return "{\"consentTypeViewConfigurations\": [" + list + "], \"consentManagementViewTypeName\": \"" + management +
         "\", \"consentStatusDataTypeName\": \"" + storage + "\"}";
}

class ConsentServiceTest : public PrivacyTest {
 protected:
  // The journal and the save counter outlive a test, so they are cleared before each one;
  // otherwise counts and answers would carry over.
  ConsentServiceTest() {
    RegisterTestTypes();
    ViewJournal::Current() = {};
    CountingStatusData::Saves() = 0;
  }
  ~ConsentServiceTest() override { ViewJournal::Current() = {}; }

  // Settles one round at a time and stops as soon as the task is done, with twenty rounds as the
  // limit. It uses EXPECT because GoogleTest's fatal assertions need a function that returns void.
  ConsentViewResult Await(const Engine::Task<ConsentViewResult>& task) {
    for (int i = 0; i < 20 && !task.IsDone(); ++i) Settle(1);
    EXPECT_TRUE(task.IsDone());
    return task.Result();
  }
};

// The popup stays open until Accept, so the automatic ask can finish only after that call. The
// other view needs no player, as its kind follows the switch.
TEST_F(ConsentServiceTest, ShippedConfigurationAsksThePopupKindsOnceGrantsThemAndTakesTheIdentifierFromTheSwitch) {
  std::ifstream shipped(std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "resources" / "Core" / "config.json");
  std::stringstream text;
  text << shipped.rdbuf();
  ASSERT_FALSE(text.str().empty());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Initialize reads it.
  std::ofstream(root_ / "resources" / "Core" / "config.json") << text.str();
  // The shipped configuration starts the framework on first touch; this run starts it by hand.
  Core::Initialize();
  Record();
  Settle();

  ASSERT_EQ(Platform::PrivacyPopupPlugin::Shown().size(), 1u);
  EXPECT_TRUE(Platform::PrivacyPopupPlugin::Accept());
  Await(Consent()->AutomaticAsk());

  // The identifier comes first because its fetch completes while the popup is still open. The
  // popup's kinds follow together once it is accepted.
  const std::vector<Change> expected = {{ConsentType::AdvertisingIdentifier, ConsentStatus::Granted},
                                        {ConsentType::PrivacyPolicy, ConsentStatus::Granted},
                                        {ConsentType::Analytics, ConsentStatus::Granted},
                                        {ConsentType::Profiling, ConsentStatus::Granted}};
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(Engine::Prefs::GetInt("consent_status_PrivacyPolicy"), 1);
  EXPECT_EQ(Engine::Prefs::GetInt("consent_status_Analytics"), 1);
  EXPECT_EQ(Engine::Prefs::GetInt("consent_status_Profiling"), 1);
  // The identifier was announced as Granted above, yet nothing is written for it, since the switch
  // remains its source.
  EXPECT_FALSE(Engine::Prefs::HasKey("consent_status_AdvertisingIdentifier"));
  EXPECT_EQ(Consent()->GetConsentStatus(ConsentType::Over16YearsOld), ConsentStatus::Unknown);
  // Still one after the ask has ended, so accepting did not open the popup again.
  EXPECT_EQ(Platform::PrivacyPopupPlugin::ShowRequests(), 1);
}

TEST_F(ConsentServiceTest, PopupReceivesTheBuiltInTextsAndMetadataAddressesWithoutLocalization) {
  // No localization service: the facade names an implementation this build does not have.
  WriteConfig("\"servicesConfig\": {\"localizationServiceType\": \"Tests.NoLocalization\"}",
              std::string(kMetadata) + ", \"consent\": " + kShippedLikeNode);
  Core::Initialize();
  Settle();
  // Asserted, not merely expected, because element 0 is read below.
  ASSERT_EQ(Platform::PrivacyPopupPlugin::Shown().size(), 1u);
  const Platform::PrivacyPopupTexts expected{"Important Notice",
                                             "I confirm I have read and accept the Privacy Policy and Terms of Service.",
                                             "Terms of Service",
                                             "Privacy Policy",
                                             "Accept & Continue",
                                             "https://example.test/tos",
                                             "https://example.test/pp",
                                             "You need to accept the privacy policy first."};
  // Texts fall back to the built-in ones when localization is missing, while the two addresses
  // still come from the metadata.
  EXPECT_EQ(Platform::PrivacyPopupPlugin::Shown()[0], expected);
  EXPECT_TRUE(Platform::PrivacyPopupPlugin::PausesApplication());
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "There is no Localization module in the project."));
  EXPECT_FALSE(Consent()->AutomaticAsk().IsDone());  // the popup only closes on accept
  // The receiver is a native proxy like any other, under their one parent.
  Engine::SceneObject* receiver = Engine::SceneObject::Find("core_default_pp_tos_view");
  ASSERT_NE(receiver, nullptr);
  ASSERT_NE(receiver->Transform().Parent(), nullptr);
  EXPECT_EQ(&receiver->Transform().Parent()->GameObject(), &Native::NativeProxyUtility::NativeProxyParent());
  Platform::PrivacyPopupPlugin::Accept();
  Await(Consent()->AutomaticAsk());
  // A second answer to the receiver finds it gone and changes nothing.
  Engine::SendMessage("core_default_pp_tos_view", "NativePopupClosed", "");
  Settle();
  EXPECT_EQ(Engine::SceneObject::Find("core_default_pp_tos_view"), nullptr);
}

TEST_F(ConsentServiceTest, PopupGrantsEveryKindItWasGivenWhateverItsStatusWas) {
  // Stored as 2, which is Denied, before Start, so the popup is given a kind that was already
  // refused.
  Engine::Prefs::SetInt("consent_status_Analytics", 2);
  Start(Node({Entry(3, "Velmora.Consent.PrivacyPolicyView", false)}));
  Record();
  // Only the privacy policy is asked for, but the entry's mask 3 hands both of its kinds to the
  // view, and the popup grants both. Both changes end in a single save.
  auto ask = Consent()->AskForConsentAsync(ConsentType::PrivacyPolicy);
  Settle();
  Platform::PrivacyPopupPlugin::Accept();
  const auto result = Await(ask);

  const std::vector<ConsentState> granted = {{ConsentType::PrivacyPolicy, ConsentStatus::Granted},
                                             {ConsentType::Analytics, ConsentStatus::Granted}};
  EXPECT_EQ(*result.ConsentsStates(), granted);
  EXPECT_EQ(Engine::Prefs::GetInt("consent_status_Analytics"), 1);
  EXPECT_EQ(CountingStatusData::Saves(), 1);
}

TEST_F(ConsentServiceTest, ViewsAreShownInPriorityOrderOnceEachAndOneSaveFollows) {
  // Listed identifier first; the privacy kinds still come first, and two entries of one view merge.
  Start(Node({Entry(8, ViewB::Name(), false), Entry(1, ViewA::Name(), false), Entry(2, ViewA::Name(), false)}));
  ViewJournal::Current().answers[ViewA::Name()] = ConsentViewResult(
      {{ConsentType::PrivacyPolicy, ConsentStatus::Granted}, {ConsentType::Analytics, ConsentStatus::Denied}});
  Record();

  // Analytics is not in the asked mask, but it reaches ViewA through the merged entry, and its
  // Denied answer is announced and stored. ViewB has no script and echoes the identifier, which
  // adds no change.
  const auto result = Await(Consent()->AskForConsentAsync(ConsentType::PrivacyPolicy | ConsentType::AdvertisingIdentifier));

  ASSERT_TRUE(result.IsSuccess());
  EXPECT_EQ(ViewJournal::Current().shown, (std::vector<std::string>{ViewA::Name(), ViewB::Name()}));
  EXPECT_EQ(ViewJournal::Current().given[0].size(), 2u);
  EXPECT_EQ(changes, (std::vector<Change>{{ConsentType::PrivacyPolicy, ConsentStatus::Granted},
                                          {ConsentType::Analytics, ConsentStatus::Denied}}));
  EXPECT_EQ(Engine::Prefs::GetInt("consent_status_Analytics"), 2);
  // One save for the whole ask, not one per view or per changed kind.
  EXPECT_EQ(CountingStatusData::Saves(), 1);
}

TEST_F(ConsentServiceTest, AnAnswerThatChangesNothingIsNeitherAnnouncedNorSaved) {
  Start(Node({Entry(3, ViewA::Name(), false)}));
  Record();
  // An empty mask ends without showing a view, so the single view counted below belongs to the
  // second ask.
  Await(Consent()->AskForConsentAsync(ConsentType::None));
  // The unscripted view returns the states as they were, and comparing them with the stored ones
  // finds no difference to announce.
  Await(Consent()->AskForConsentAsync(ConsentType::PrivacyPolicy));
  EXPECT_EQ(ViewJournal::Current().shown.size(), 1u);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(CountingStatusData::Saves(), 0);
}

// Answers take effect only after the last view has succeeded. The first view grants the privacy
// policy, but the second one's error ends the ask with that grant neither announced nor written.
TEST_F(ConsentServiceTest, AnErrorOfALaterViewStoresNothingOfTheEarlierOnes) {
  Start(Node({Entry(1, ViewA::Name(), false), Entry(2, ViewB::Name(), false)}));
  ViewJournal::Current().answers[ViewA::Name()] = ConsentViewResult({{ConsentType::PrivacyPolicy, ConsentStatus::Granted}});
  ViewJournal::Current().answers[ViewB::Name()] = ConsentViewResult::FromError("player left");
  Record();
  const auto result = Await(Consent()->AskForConsentAsync(ConsentType::PrivacyPolicy | ConsentType::Analytics));
  EXPECT_EQ(result.Error(), "player left");
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(Engine::Prefs::HasKey("consent_status_PrivacyPolicy"));
}

struct RefusedAsk {
  const char* name;
  std::vector<std::string> entries;
  // The kinds asked for, which may be fewer than the entries cover.
  ConsentType mask;
  const char* error;
};
void PrintTo(const RefusedAsk& c, std::ostream* out) { *out << c.name; }

class RefusedAskTest : public ConsentServiceTest, public ::testing::WithParamInterface<RefusedAsk> {};

// The journal must stay empty, so each refusal has to come before a view's Show is called.
TEST_P(RefusedAskTest, EndsWithAnErrorAndShowsOrStoresNothing) {
  Start(Node(GetParam().entries));
  Record();
  const auto result = Await(Consent()->AskForConsentAsync(GetParam().mask));
  EXPECT_EQ(result.Error(), GetParam().error);
  EXPECT_TRUE(ViewJournal::Current().shown.empty());
  EXPECT_TRUE(changes.empty());
}

// A view type that cannot be found gives the same error as a kind without an entry. The last case
// is refused although the view supports the kind asked for: its entry has mask 3, which also
// claims analytics, and the view covers only the privacy policy.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAskTest,
    ::testing::Values(
        RefusedAsk{"KindWithoutView", {Entry(1, ViewA::Name(), false)}, ConsentType::Analytics,
                   "Unable to ask for consent. Unsupported consent type."},
        RefusedAsk{"MissingViewType", {Entry(2, "Tests.NoSuchView", false)}, ConsentType::Analytics,
                   "Unable to ask for consent. Unsupported consent type."},
        RefusedAsk{"ViewNarrowerThanItsEntry", {Entry(3, NarrowView::Name(), false)}, ConsentType::PrivacyPolicy,
                   "Configuration error. Invalid consent type for view."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentServiceTest, GetConsentStatusRefusesMasks) {
  Start(Node({Entry(3, ViewA::Name(), false)}));
  // No kind, all kinds and two kinds: a status belongs to exactly one kind, so each of these gives
  // Unknown and a warning.
  for (ConsentType mask : {ConsentType::None, ConsentType::All, ConsentType::PrivacyPolicy | ConsentType::Analytics}) {
    // Cleared for each mask, so that a warning from an earlier one cannot satisfy the check.
    logs_.Clear();
    EXPECT_EQ(Consent()->GetConsentStatus(mask), ConsentStatus::Unknown);
    EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, "does not support 'consentType' parameter in form of bitmask"));
  }
}

// Setting a status writes the integer at once, 2 for Denied, and goes around the announcing and
// saving that follow an ask.
TEST_F(ConsentServiceTest, StatusesAreIntegersUnderTheKindsKeysAndSetStatusNeitherSavesNorAnnounces) {
  Start(Node({Entry(3, ViewA::Name(), false)}));
  Record();
  const std::pair<ConsentType, const char*> keys[] = {{ConsentType::PrivacyPolicy, "consent_status_PrivacyPolicy"},
                                                      {ConsentType::Analytics, "consent_status_Analytics"},
                                                      {ConsentType::Profiling, "consent_status_Profiling"},
                                                      {ConsentType::Over16YearsOld, "consent_status_Over16YearsOld"}};
  for (const auto& [type, key] : keys) {
    Consent()->SetConsentStatus(type, ConsentStatus::Denied);
    EXPECT_EQ(Engine::Prefs::GetInt(key), 2) << key;
    EXPECT_EQ(Consent()->GetConsentStatus(type), ConsentStatus::Denied) << key;
  }
  // The identifier kind is written but read from the switch.
  Consent()->SetConsentStatus(ConsentType::AdvertisingIdentifier, ConsentStatus::Denied);
  EXPECT_EQ(Engine::Prefs::GetInt("consent_status_AdvertisingIdentifier"), 2);
  // The stored 2 is ignored here: the switch does not limit tracking, so the status reads as
  // Granted.
  EXPECT_EQ(Consent()->GetConsentStatus(ConsentType::AdvertisingIdentifier), ConsentStatus::Granted);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(CountingStatusData::Saves(), 0);
}

TEST_F(ConsentServiceTest, AutomaticAskSkipsAnsweredKinds) {
  // Must be stored before Start, because the automatic ask is set going by start-up and leaves out
  // kinds that already have an answer.
  Engine::Prefs::SetInt("consent_status_PrivacyPolicy", 1);
  Start(Node({Entry(1, ViewA::Name(), true), Entry(2, ViewB::Name(), true)}));
  Await(Consent()->AutomaticAsk());
  EXPECT_EQ(ViewJournal::Current().shown, std::vector<std::string>{ViewB::Name()});
}

TEST_F(ConsentServiceTest, IdentifierStatesFromAnyViewAreNeitherStoredNorAnnounced) {
  // ViewA is both the view for the identifier and the management view, so one scripted answer goes
  // through both ways of asking.
  Start(Node({Entry(8, ViewA::Name(), false)}, ViewA::Name()));
  const std::vector<ConsentState> denied = {{ConsentType::AdvertisingIdentifier, ConsentStatus::Denied}};
  ViewJournal::Current().answers[ViewA::Name()] = ConsentViewResult(denied);
  Record();

  Await(Consent()->AskForConsentAsync(ConsentType::AdvertisingIdentifier));
  const auto managed = Await(Consent()->OpenConsentManagementAsync());

  EXPECT_EQ(*managed.ConsentsStates(), denied);  // the view's answer is returned as it is
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(Engine::Prefs::HasKey("consent_status_AdvertisingIdentifier"));
  // The view said Denied twice, but the status still follows the switch.
  EXPECT_EQ(Consent()->GetConsentStatus(ConsentType::AdvertisingIdentifier), ConsentStatus::Granted);
  EXPECT_EQ(CountingStatusData::Saves(), 0);
}

TEST_F(ConsentServiceTest, MissingNodeLeavesEveryKindUnsupported) {
  // The service is still created without its node. It logs the error once asked to start and then
  // answers each ask with an error result, so callers need no null check.
  Start("");
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "'ConsentConfigNode' is not set up. This is required for ConsentService to work."));
  EXPECT_EQ(Await(Consent()->AskForConsentAsync(ConsentType::PrivacyPolicy)).Error(),
            "Unable to ask for consent. Unsupported consent type.");
  EXPECT_EQ(Await(Consent()->OpenConsentManagementAsync()).Error(), "Configuration consent view is not configured.");
}

TEST_F(ConsentServiceTest, DeinitializeEndsTheIdentifierAnnouncements) {
  Start(Node({Entry(1, ViewA::Name(), false)}));
  Record();
  // Only the consent service is shut down; the identifier service keeps working.
  Consent()->Deinitialize();
  Platform::DesktopSettings::SetForTests("advertisingId.limitAdTracking", true);
  auto fetch = AdvertisingId()->GetAdvertisingIdInfoAsync();
  Settle();
  // Shows that the fetch was really answered. Otherwise the empty change list below could just
  // mean that no answer had arrived yet.
  ASSERT_TRUE(fetch.IsDone());
  // The switch change reached the identifier service, and only its passing on to the consent
  // service has ended.
  EXPECT_EQ(AdvertisingId()->GetCachedConsentStatus(), ConsentStatus::Denied);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace Velmora::Testing

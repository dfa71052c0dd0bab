/*
 * Checks which addresses and identifiers the metadata service hands out for a given configuration
 * and device language, and how its configuration node fills in and upgrades values. Service tests
 * put the configuration and locale in place first, then call Initialize, then query. That order
 * matters, because the service keeps answering from what it read during Initialize. The node tests
 * work on the node directly, without a service.
 */
#include "framework/core/metadata/application_metadata_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/app_paths.h"
#include "framework/core/build_info/build_stamp.h"
#include "framework/core/config/config_tools.h"
#include "framework/core/core.h"
#include "tests/framework/metadata/metadata_test_support.h"

namespace Velmora::Testing {
namespace {

using Metadata::ApplicationMetadataService;
using Metadata::Configuration::ApplicationMetadataConfigNode;

// Each entry serves a separate rule: "DE" is in upper case to test matching regardless of case,
// and "fr" matches but holds empty addresses. The top-level pair is the fallback for languages
// without an entry.
constexpr const char* kLocalizedConfig = R"({"core_applicationMetadata":{
  "privacyPolicyUrl":"https://legal.example/privacy?v=2",
  "termsOfServiceUrl":"https://legal.example/terms",
  "localizedUrls":[
    {"isoLanguageCode":"en","privacyPolicyUrl":"https://legal.example/en/privacy","termsOfServiceUrl":"https://legal.example/en/terms"},
    {"isoLanguageCode":"DE","privacyPolicyUrl":"https://legal.example/de/privacy","termsOfServiceUrl":"https://legal.example/de/terms"},
    {"isoLanguageCode":"fr","privacyPolicyUrl":"","termsOfServiceUrl":""}
  ]}})";

struct AddressCase {
  const char* name;
  const char* language;
  const char* country;
  bool mobileView;
  const char* privacy;
  const char* terms;
};
void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.name; }

class AddressChoiceTest : public MetadataTest, public ::testing::WithParamInterface<AddressCase> {};

// The locale is set before Initialize, so the cases hold whether the service reads the language
// then or at each query.
TEST_P(AddressChoiceTest, ChoosesByDeviceLanguage) {
  const AddressCase& c = GetParam();
  LoadConfig(kLocalizedConfig);
  SetDeviceLocale(c.language, c.country);
  ApplicationMetadataService service;
  service.Initialize();
  EXPECT_EQ(service.GetPrivacyPolicyUrl(c.mobileView), c.privacy);
  EXPECT_EQ(service.GetTermsOfServiceUrl(c.mobileView), c.terms);
  // The calls without an argument must equal those with false, so they can be compared only in the
  // cases without the mobile view.
  if (!c.mobileView) {
    EXPECT_EQ(service.GetPrivacyPolicyUrl(), c.privacy);
    EXPECT_EQ(service.GetTermsOfServiceUrl(), c.terms);
  }
}

// Language "de" finds the entry "DE", while "pl" has none and gets the defaults. A match is final
// even when its addresses are empty, so "fr" does not fall back. The country plays no part: "en"
// with "AU" still picks the English entry.
INSTANTIATE_TEST_SUITE_P(
    Languages, AddressChoiceTest,
    ::testing::Values(
        AddressCase{"GermanMatchesUpperCaseEntry", "de", "DE", false, "https://legal.example/de/privacy",
                    "https://legal.example/de/terms"},
        AddressCase{"PolishFallsBackToDefaults", "pl", "PL", false, "https://legal.example/privacy?v=2",
                    "https://legal.example/terms"},
        AddressCase{"MobileViewAppendsToAQueryAsItStands", "pl", "PL", true,
                    "https://legal.example/privacy?v=2?layout=mobile", "https://legal.example/terms?layout=mobile"},
        AddressCase{"MatchingEmptyEntryWins", "fr", "FR", false, "", ""},
        AddressCase{"EnglishInAnotherRegion", "en", "AU", true, "https://legal.example/en/privacy?layout=mobile",
                    "https://legal.example/en/terms?layout=mobile"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST_F(MetadataTest, WithoutLocalizedEntriesTheDefaultsAreUsedWhateverTheLanguage) {
  LoadConfig(R"({"core_applicationMetadata":{"privacyPolicyUrl":"https://p.example","termsOfServiceUrl":"https://t.example"}})");
  SetDeviceLocale("de", "DE");
  ApplicationMetadataService service;
  service.Initialize();
  EXPECT_EQ(service.GetPrivacyPolicyUrl(), "https://p.example");
  EXPECT_EQ(service.GetTermsOfServiceUrl(true), "https://t.example?layout=mobile");
}

TEST_F(MetadataTest, MissingNodeOrConfigurationGivesEmptyAddresses) {
  // Without a configuration of its own the service reads the framework's, which must then have
  // none: the shipped one gives addresses.
  const auto empty = std::filesystem::temp_directory_path() / ("metadata-no-config-" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  // The framework's core and the cached configuration are dropped before the resources directory
  // is switched, since either could still supply the shipped addresses.
  Core::ShutDown(true);
  Core::Reset();
  ConfigTools::ResetConfigCache();
  Engine::AppPaths::SetResourcesDirectory(empty);
  // The first pass has no configuration at all, the second has one that lacks the metadata node;
  // both must give the same results.
  for (bool withConfig : {false, true}) {
    if (withConfig) LoadConfig(R"({"other":{}})");
    ApplicationMetadataService service;
    service.Initialize();
    EXPECT_TRUE(service.IsInitialized());
    EXPECT_EQ(service.GetPrivacyPolicyUrl(), "");
    // The mobile suffix is added to whatever address was found, so an empty address yields the
    // suffix alone.
    EXPECT_EQ(service.GetTermsOfServiceUrl(true), "?layout=mobile");
    EXPECT_EQ(service.StoreApplicationIdentifier(), BuildStamp::kApplicationIdentifier);
    // Guards the comparison above, which would also hold if both identifiers were empty.
    EXPECT_FALSE(service.StoreApplicationIdentifier().empty());
  }
  // The directory override and the cache outlive this test, so both are put back for later tests
  // in the same process, before the directory itself is deleted.
  Engine::AppPaths::SetResourcesDirectory(std::nullopt);
  ConfigTools::ResetConfigCache();
  std::filesystem::remove_all(empty);
}

// Only one key is given, so the other fields must come from the node's own initial values: zero,
// the current endpoint and an empty list.
TEST_F(MetadataTest, NodeKeepsItsDefaultsForMissingKeys) {
  LoadConfig(R"({"core_applicationMetadata":{"appStoreId":"12345"}})");
  auto node = config_->GetDeserializedPropertyTree<ApplicationMetadataConfigNode>("core_applicationMetadata");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->appStoreId, "12345");
  EXPECT_EQ(node->companyIndex, 0);
  EXPECT_EQ(node->advertisingAttributionReportEndpoint, ApplicationMetadataConfigNode::kAttributionReportEndpoint);
  EXPECT_TRUE(node->localizedUrls.empty());
}

// The return value tells whether anything changed. A fresh node already has the current endpoint
// and gives false, the former one is replaced and gives true, and a custom address is left as it
// is and gives false.
TEST_F(MetadataTest, UpgradeReplacesOnlyTheFormerAttributionEndpoint) {
  ApplicationMetadataConfigNode node;
  EXPECT_FALSE(node.UpgradeVersion());
  node.advertisingAttributionReportEndpoint = ApplicationMetadataConfigNode::kFormerAttributionReportEndpoint;
  EXPECT_TRUE(node.UpgradeVersion());
  EXPECT_EQ(node.advertisingAttributionReportEndpoint, ApplicationMetadataConfigNode::kAttributionReportEndpoint);
  node.advertisingAttributionReportEndpoint = "https://own.example/report";
  EXPECT_FALSE(node.UpgradeVersion());
  EXPECT_EQ(node.advertisingAttributionReportEndpoint, "https://own.example/report");
}

TEST_F(MetadataTest, RemotePatchAfterInitializeIsNotPickedUp) {
  LoadConfig(R"({"core_applicationMetadata":{"privacyPolicyUrl":"https://old.example"}})");
  ApplicationMetadataService service;
  service.Initialize();
  // The patch goes to the same configuration the service was initialised from, so the old address
  // shows that queries do not go back to it. A new value needs to be there before Initialize.
  config_->Update(*Serialization::Json::Json::GetPropertyTreeFromJson(
      R"({"core_applicationMetadata":{"privacyPolicyUrl":"https://new.example"}})"));
  EXPECT_EQ(service.GetPrivacyPolicyUrl(), "https://old.example");
}

}  // namespace
}  // namespace Velmora::Testing

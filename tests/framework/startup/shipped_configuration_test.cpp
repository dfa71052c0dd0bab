/*
 * Reads the configuration file the game ships and checks the names and addresses that its start
 * depends on. The expected values are written out here, so changing them in the file means
 * changing the test as well. The handler, status data and view names are then looked up in a
 * registry filled from the framework's modules, which catches a name that is spelled as expected
 * but not registered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/reflection/type_registry.h"
#include "framework/framework_modules.h"

namespace Velmora::Testing {
namespace {

// If the file cannot be opened, the parser meets empty input and throws, so the test fails instead
// of checking an empty document.
nlohmann::json ShippedConfiguration() {
  std::ifstream in(std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "resources" / "Core" / "config.json");
  return nlohmann::json::parse(in);
}

// Without these the game never asks for consent and the advertising SDK never starts, so they are
// checked against the shipped text itself.
TEST(ShippedConfiguration, NamesTheRemoteHandlerTheConsentSetUpAndTheLegalAddressesWithRegisteredTypes) {
  const nlohmann::json config = ShippedConfiguration();
  TypeRegistry registry;
  registry.RegisterModules(FrameworkModules());

  const std::string handler = config.at("servicesFacade").at("remoteConfigHandlerTypeName");
  EXPECT_EQ(handler, "Velmora.Firebase.FirebaseRemoteConfigHandler");

  const nlohmann::json& consent = config.at("consent");
  struct Expected {
    int mask;
    const char* view;
  };
  // The numbers are bit masks: 7 is 1 + 2 + 4 and 8 is the next bit, so no consent type belongs to
  // both views.
  const std::vector<Expected> expected = {{7, "Velmora.Consent.PrivacyPolicyView"},
                                          {8, "Velmora.Consent.AdvertisingIdentifierConsentView"}};
  const nlohmann::json& entries = consent.at("consentTypeViewConfigurations");
  // A different size ends the test here, because the loop below indexes entries by position in
  // expected.
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].at("consentType"), expected[i].mask) << i;
    EXPECT_EQ(entries[i].at("consentViewTypeName"), expected[i].view) << i;
    EXPECT_TRUE(entries[i].at("askForConsentAutomatically").get<bool>()) << i;
  }
  EXPECT_EQ(consent.at("consentManagementViewTypeName"), "");
  EXPECT_EQ(consent.at("consentStatusDataTypeName"), "Velmora.Consent.PreferencesConsentStatusData");

  const nlohmann::json& metadata = config.at("core_applicationMetadata");
  EXPECT_FALSE(metadata.at("privacyPolicyUrl").get<std::string>().empty());
  EXPECT_FALSE(metadata.at("termsOfServiceUrl").get<std::string>().empty());

  std::vector<std::string> typeNames = {handler, consent.at("consentStatusDataTypeName")};
  for (const auto& entry : entries) typeNames.push_back(entry.at("consentViewTypeName"));
  for (const std::string& name : typeNames) EXPECT_NE(registry.Find(name), nullptr) << name;
}

}  // namespace
}  // namespace Velmora::Testing

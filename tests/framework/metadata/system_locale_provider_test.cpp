/*
 * Follows a locale from environment variables to the culture and region that the rest of the
 * program reads. ReadEnvironment turns variables into a LocaleEnvironment, Initialize resolves
 * that into process-wide values, and the last test runs both through a world's start-up.
 * Culture::Find is checked on its own because it is stricter than Initialize about unknown
 * regions. The fixtures put the shared locale or the environment variable back, so the tests do
 * not depend on their order.
 */
#include "framework/core/metadata/system_locale_provider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/engine/scene/scene_test_support.h"
#include "tests/framework/metadata/metadata_test_support.h"

namespace Velmora::Testing {
namespace {

using Metadata::Culture;
using Metadata::LocaleEnvironment;
using Metadata::Region;
using Metadata::SystemLocaleProvider;

struct LocaleCase {
  const char* name;
  const char* language;
  const char* country;
  const char* culture;  // the culture's name afterwards
  const char* region;
  bool error;
};
// GoogleTest finds this by argument type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

class LocaleInitializationTest : public MetadataTest, public ::testing::WithParamInterface<LocaleCase> {};

// Language and country fail separately. With de and ZZ the culture falls back to plain de and the
// region to the platform's NZ, without an error. With xx and DE the earlier fr-FR culture stays
// and an error is logged, yet the region still becomes DE.
TEST_P(LocaleInitializationTest, FallsBackAsTheCodesAllow) {
  const LocaleCase& c = GetParam();
  // An earlier value to keep, and a platform region different from every case's own.
  SetDeviceLocale("fr", "FR");
  LocaleEnvironment environment;
  environment.defaultLocale = Metadata::DeviceLocale{c.language, c.country};
  environment.currentRegion = *Region::Find("NZ");
  SystemLocaleProvider::Initialize(environment);

  EXPECT_EQ(SystemLocaleProvider::CultureInfo().Name(), c.culture);
  EXPECT_EQ(SystemLocaleProvider::RegionInfo().Name(), c.region);
  // The count covers the whole test, so the fr and FR set-up call must not log an error either.
  EXPECT_EQ(log_.Count(Engine::LogKind::Error), c.error ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, LocaleInitializationTest,
    ::testing::Values(LocaleCase{"LanguageAndCountry", "de", "DE", "de-DE", "DE", false},
                      LocaleCase{"CodesInAnyCase", "PT", "br", "pt-BR", "BR", false},
                      LocaleCase{"EmptyCountry", "es", "", "es", "NZ", false},
                      LocaleCase{"UnknownCountry", "de", "ZZ", "de", "NZ", false},
                      LocaleCase{"UnknownLanguageKeepsTheCultureButTakesTheRegion", "xx", "DE", "fr-FR", "DE", true}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

TEST_F(MetadataTest, WithoutADefaultLocaleThePlatformsCultureAndRegionAreTaken) {
  // The fixture's reset leaves the invariant culture, which is the state before any Initialize.
  EXPECT_TRUE(SystemLocaleProvider::CultureInfo().IsInvariant());
  EXPECT_EQ(SystemLocaleProvider::CultureInfo().TwoLetterIsoLanguageName(), "iv");
  // defaultLocale stays empty here, which makes Initialize take the two current values as they
  // are.
  LocaleEnvironment environment;
  environment.currentCulture = *Culture::Find("it-CH");
  environment.currentRegion = *Region::Find("CH");
  SystemLocaleProvider::Initialize(environment);
  EXPECT_EQ(SystemLocaleProvider::CultureInfo().Name(), "it-CH");
  EXPECT_EQ(SystemLocaleProvider::RegionInfo().Name(), "CH");
}

struct EnvironmentCase {
  const char* name;
  std::map<std::string, std::string> variables;
  // When false, language and country are not compared, but culture and region still are.
  bool hasLocale;
  const char* language;
  const char* country;
  const char* culture;
  const char* region;
};
void PrintTo(const EnvironmentCase& c, std::ostream* out) { *out << c.name; }

class LocaleEnvironmentTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(LocaleEnvironmentTest, ReadsTheFirstSetVariable) {
  const EnvironmentCase& c = GetParam();
  // The lookup is passed in, so the cases never touch the real environment; null stands for an
  // unset variable.
  LocaleEnvironment environment = SystemLocaleProvider::ReadEnvironment([&](const char* name) -> const char* {
    auto it = c.variables.find(name);
    return it == c.variables.end() ? nullptr : it->second.c_str();
  });
  ASSERT_EQ(environment.defaultLocale.has_value(), c.hasLocale);
  if (c.hasLocale) {
    EXPECT_EQ(environment.defaultLocale->language, c.language);
    EXPECT_EQ(environment.defaultLocale->country, c.country);
  }
  EXPECT_EQ(environment.currentCulture.Name(), c.culture);
  EXPECT_EQ(environment.currentRegion.Name(), c.region);
}

// The encoding and modifier are cut off: ca_ES.UTF-8@valencia gives ca and ES. An empty variable
// is passed over, but POSIX in LC_ALL ends the search, so de_DE in LANG is not used. Without a
// country the region is US.
INSTANTIATE_TEST_SUITE_P(
    Variables, LocaleEnvironmentTest,
    ::testing::Values(
        EnvironmentCase{"AllBeatsTheOthers", {{"LC_ALL", "de_AT.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_GB"}}, true, "de", "AT", "de-AT", "AT"},
        EnvironmentCase{"EmptyAllIsSkipped", {{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "en_GB"}}, true, "fr", "FR", "fr-FR", "FR"},
        EnvironmentCase{"LangLast", {{"LANG", "ca_ES.UTF-8@valencia"}}, true, "ca", "ES", "ca-ES", "ES"},
        EnvironmentCase{"LanguageOnly", {{"LANG", "es"}}, true, "es", "", "es", "US"},
        EnvironmentCase{"CMeansNone", {{"LANG", "C.UTF-8"}}, false, "", "", "", "US"},
        EnvironmentCase{"PosixMeansNone", {{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, false, "", "", "", "US"},
        EnvironmentCase{"UnsetMeansNone", {}, false, "", "", "", "US"}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& info) { return std::string(info.param.name); });

TEST(CultureTest, NamesOnlyKnownLanguagesAndRegions) {
  // Case and the underscore are forgiven, but an unknown or empty region refuses the whole name:
  // en-XX does not fall back to en.
  struct Case {
    const char* name;
    const char* expected;  // null: names no culture
  } cases[] = {{"de", "de"}, {"DE-de", "de-DE"}, {"de_CH", "de-CH"}, {"es-", nullptr},
               {"xx", nullptr}, {"en-XX", nullptr}, {"", nullptr}, {"fil-PH", "fil-PH"}};
  for (const auto& c : cases) {
    auto culture = Culture::Find(c.name);
    if (c.expected == nullptr) {
      EXPECT_FALSE(culture.has_value()) << c.name;
    } else {
      ASSERT_TRUE(culture.has_value()) << c.name;
      EXPECT_EQ(culture->Name(), c.expected);
    }
  }
}

// The world's end forgets the locale read for its run.
class LocaleHookTest : public ::Engine::Testing::WorldTest {
 protected:
  LocaleHookTest() {
    const char* all = std::getenv("LC_ALL");
    // The value is copied before setenv runs, because the pointer from getenv may not survive the
    // change.
    if (all != nullptr) savedAll_ = all;
    // LC_ALL outranks the other variables, so the machine's own LANG cannot affect the result.
    setenv("LC_ALL", "nl_BE.UTF-8", 1);
  }
  ~LocaleHookTest() override {
    if (savedAll_) {
      setenv("LC_ALL", savedAll_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }
  // Empty means LC_ALL was unset, in which case the destructor removes it and does not leave an
  // empty value behind.
  std::optional<std::string> savedAll_;
};

TEST_F(LocaleHookTest, InstalledProviderIsFilledBeforeTheFirstScene) {
  std::string seenBeforeScene;
  // Installing only schedules the read: the culture is still invariant until Start, and the hook
  // added next records what is known before the first scene.
  Metadata::InstallSystemLocaleProvider(world_);
  world_.AddStartupHook(::Engine::StartupPhase::BeforeFirstScene,
                        [&] { seenBeforeScene = SystemLocaleProvider::CultureInfo().Name(); });
  EXPECT_TRUE(SystemLocaleProvider::CultureInfo().IsInvariant());
  world_.Start();
  EXPECT_EQ(seenBeforeScene, "nl-BE");
  EXPECT_EQ(SystemLocaleProvider::RegionInfo().Name(), "BE");
}

}  // namespace
}  // namespace Velmora::Testing

/*
 * Runs the localization service over small JSON configurations and checks its answers, log lines
 * and callbacks: the language it starts with, the text a key gives, what a switch tells observers,
 * and the culture a language reports. A test puts its configuration in config_ before calling
 * Start, because the service is handed the one held at that moment. Start returns an initialized
 * service, so start-up lines are already in logs_, and tests that want later lines alone clear the
 * log first. SwitchTest does this set-up in its constructor for the tests that change the active
 * language.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/utility/format.h"
#include "tests/framework/localization/localization_test_support.h"

namespace Velmora::Testing {
namespace {

using Engine::LogKind;
using Localization::ILanguage;
using Localization::Language;
using LanguagePtr = std::shared_ptr<ILanguage>;

// French has no menu node, and its greeting uses one placeholder where English uses two. Names are
// capitalized in the list but lower case in the translations, so finding texts depends on matching
// without regard to case. The text must begin with an opening brace, since LookupTest inserts a
// property at index 1.
constexpr const char* kTwoLanguages = R"({
  "languages":[{"name":"English","translatedName":"English","cultureInfoName":"en-US"},
               {"name":"French","translatedName":"Français","cultureInfoName":"fr-FR"}],
  "languageTranslationsCollection":{
    "english":{"title":"Garage","greeting":"Hello {0}, you have {1} coins","menu":{"play":"Play"}},
    "french":{"title":"Garage FR","greeting":"Bonjour {0}"}}})";

// ---- Choosing the language to start with -------------------------------------------------------

struct StartCase {
  const char* name;
  const char* node;
  const char* device;
  const char* expected;
  const char* resolved;                 // the identifier of the first log line
  // When set, the start line names this language instead of the resolved one.
  const char* afterFallback;            // nullptr when no fallback ran
  // Where the configured default is missing too, this names the default, Klingon, and not the
  // device's French.
  const char* lookupError;              // a "no language" error expected, or nullptr
};
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class StartLanguageTest : public LocalizationTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartLanguageTest, PicksTheLanguageAndLogsEachStep) {
  const StartCase& c = GetParam();
  LoadNode(c.node);
  auto service = Start(c.device);

  EXPECT_EQ(ActiveName(*service), c.expected);
  // For a German device with English alone configured, the lines are Resolved 'German', after save
  // 'German', after fallback 'English' and Starting 'English'. Without a fallback there are three
  // lines, and all of them name the resolved language.
  std::vector<std::string> expected = {std::string("Resolved initial language identifier: '") + c.resolved + "'.",
                                       std::string("Language identifier after save: '") + c.resolved + "'."};
  if (c.afterFallback) expected.push_back(std::string("Language identifier after fallback: '") + c.afterFallback + "'.");
  expected.push_back(std::string("Starting localization with language identifier '") +
                     (c.afterFallback ? c.afterFallback : c.resolved) + "'.");
  EXPECT_EQ(InfoLines("Resolved initial"), std::vector<std::string>{expected[0]});
  // Lines are gathered one prefix at a time, so this checks the order of the save and fallback
  // lines, which share a prefix, but not the order between the groups.
  std::vector<std::string> seen;
  for (const char* prefix : {"Resolved initial", "Language identifier after", "Starting localization"}) {
    for (auto& line : InfoLines(prefix)) seen.push_back(line);
  }
  EXPECT_EQ(seen, expected);
  if (c.lookupError) {
    EXPECT_TRUE(logs_.Contains(LogKind::Error, std::string("There's no language with identifier: '") + c.lookupError +
                                                   "' in the Localization Config Node."));
  } else {
    EXPECT_FALSE(logs_.Contains(LogKind::Error, "There's no language"));
  }
  EXPECT_EQ(service->ActiveLanguageProperty()->Value(), c.expected);
  EXPECT_FALSE(service->DataContainerKey().has_value());
}

// A listed device language wins, whatever its case, unless the default is forced. Otherwise the
// default is tried, then a language named like English, then the first one: with Klingon as
// default, Spanish and English (US) give English (US), while Spanish and German give Spanish. The
// lambda makes test names from the case names, so these must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Choices, StartLanguageTest,
    ::testing::Values(
        StartCase{"DeviceLanguageConfigured", R"({"languages":[{"name":"English"},{"name":"German"}]})", "German",
                  "German", "German", nullptr, nullptr},
        StartCase{"DeviceLanguageMissingFallsBackToDefault", R"({"languages":[{"name":"English"}]})", "German",
                  "English", "German", "English", "German"},
        StartCase{"DefaultMissingTakesFirstEnglishNamed",
                  R"js({"defaultLanguage":"Klingon","languages":[{"name":"Spanish"},{"name":"English (US)"}]})js", "French",
                  "English (US)", "French", "English (US)", "Klingon"},
        StartCase{"NoEnglishNamedTakesTheFirst",
                  R"({"defaultLanguage":"Klingon","languages":[{"name":"Spanish"},{"name":"German"}]})", "French",
                  "Spanish", "French", "Spanish", "Klingon"},
        StartCase{"ForcedDefaultIgnoresTheDevice",
                  R"({"forceDefaultLanguage":true,"defaultLanguage":"Spanish","languages":[{"name":"German"},{"name":"Spanish"}]})",
                  "German", "Spanish", "Spanish", nullptr, nullptr},
        StartCase{"DeviceNameMatchesIgnoringCase", R"({"languages":[{"name":"English"},{"name":"german"}]})", "German",
                  "german", "German", nullptr, nullptr},
        StartCase{"CodeDefaultsAreEnglishOnly", R"({})", "Japanese", "English", "Japanese", "English", "Japanese"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, UnsupportedDeviceLanguageIsWarnedAboutAndLeftOut) {
  LoadNode(R"({"languages":[{"name":"English"},{"name":"German","isSupported":false}]})");
  auto service = Start("German");
  EXPECT_EQ(ActiveName(*service), "English");
  EXPECT_TRUE(logs_.Contains(LogKind::Warning, "Language `German` is in config, but is unsupported."));
  EXPECT_EQ(service->GetAllLanguageNames(), std::vector<std::string>{"English"});
  EXPECT_EQ(service->GetLanguage("GERMAN"), nullptr);
}

// With nothing to choose from, start-up resolves no language yet still succeeds, as Start itself
// expects. Lookups then work with a null language, which logs a warning and returns the key.
TEST_F(LocalizationTest, EmptyLanguageListStartsWithoutALanguageAndLookupsGiveTheKey) {
  LoadNode(R"({"languages":[]})");
  auto service = Start("German");
  EXPECT_EQ(service->ActiveLanguage(), nullptr);
  EXPECT_TRUE(InfoLines("Resolved initial").empty());
  EXPECT_EQ(service->GetString("title"), "title");
  EXPECT_TRUE(logs_.Contains(LogKind::Warning, "Language passed to 'TryGetString' is null."));
}

// Here the list has an entry but no supported one, so start-up gets as far as setting a null
// language. That is logged as an error and does not fail the start.
TEST_F(LocalizationTest, NoUsableLanguageLeavesTheServiceWithoutOne) {
  LoadNode(R"({"languages":[{"name":"German","isSupported":false}]})");
  auto service = Start("German");
  EXPECT_EQ(service->ActiveLanguage(), nullptr);
  EXPECT_TRUE(logs_.Contains(LogKind::Error, "Language to set is null, or the used language identifier is incorrect"));
}

TEST_F(LocalizationTest, MissingConfigurationKeepsTheCodeDefaults) {
  // With a null configuration the node still carries the defaults from code, but no language
  // becomes active. An empty node differs: it does start in English.
  config_ = nullptr;
  auto service = Start("English");
  EXPECT_EQ(service->ConfigNode()->defaultLanguage, "English");
  EXPECT_EQ(service->ActiveLanguage(), nullptr);
  EXPECT_EQ(service->GetString("title"), "title");
}

// ---- Lookups ------------------------------------------------------------------------------------

struct LookupCase {
  const char* name;
  bool debugTexts;
  const char* key;
  const char* language;  // nullptr: a null language
  const char* expected;
  bool found;
  const char* warning;   // nullptr: no warning
};
void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class LookupTest : public LocalizationTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, AnswersTextOrTheKey) {
  const LookupCase& c = GetParam();
  std::string node = kTwoLanguages;
  // Index 1 is just past the opening brace, and the trailing comma joins the new property to the
  // first existing one, so the JSON stays valid.
  if (c.debugTexts) node.insert(1, R"("returnDebugInfoInLocalizedStrings":true,)");
  LoadNode(node);
  auto service = Start("English");
  logs_.Clear();
  auto language = c.language ? service->GetLanguage(c.language) : nullptr;
  // This text must not survive: a miss overwrites the out parameter as well, with the key or the
  // debug text.
  std::string value = "stale";
  EXPECT_EQ(service->TryGetString(c.key, language, value), c.found);
  EXPECT_EQ(value, c.expected);
  // A null language does not stand for the active one: with English active, title comes back as
  // the key and not as Garage.
  EXPECT_EQ(service->GetString(c.key, language), c.expected);
  if (c.warning) EXPECT_TRUE(logs_.Contains(LogKind::Warning, c.warning)) << c.warning;
  else EXPECT_EQ(logs_.Count(LogKind::Warning), 0u);
}

// A slash in a key walks down the tree, so menu/play reaches Play inside menu. An empty key is a
// miss without a warning, while an unknown key and a null language do log one.
INSTANTIATE_TEST_SUITE_P(
    Keys, LookupTest,
    ::testing::Values(
        LookupCase{"Found", false, "title", "French", "Garage FR", true, nullptr},
        LookupCase{"FoundByPath", false, "menu/play", "English", "Play", true, nullptr},
        LookupCase{"EmptyKey", false, "", "English", "", false, nullptr},
        LookupCase{"EmptyKeyDebug", true, "", "English", "key is empty", false, nullptr},
        LookupCase{"MissingKey", false, "menu/quit", "French", "menu/quit", false,
                   "Key 'menu/quit' not found in localization data for 'French'"},
        LookupCase{"MissingKeyDebug", true, "play", "French", "key not found in lang French / play", false,
                   "Key 'play' not found in localization data for 'French'"},
        LookupCase{"NullLanguage", false, "title", nullptr, "title", false, "Language passed to 'TryGetString' is null."},
        LookupCase{"NullLanguageDebug", true, "title", nullptr, "language is null / title", false,
                   "Language passed to 'TryGetString' is null."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, ActiveLanguageAndNamedLanguageLookups) {
  LoadNode(kTwoLanguages);
  auto service = Start("French");
  EXPECT_EQ(service->GetString("title"), "Garage FR");
  EXPECT_EQ(service->GetString("title", "ENGLISH"), "Garage");
  std::string value;
  EXPECT_TRUE(service->TryGetString("title", "english", value));
  EXPECT_EQ(value, "Garage");
  EXPECT_FALSE(service->TryGetString("title", "Klingon", value));
  EXPECT_EQ(value, "title");
  EXPECT_TRUE(logs_.Contains(LogKind::Error, "There's no language with identifier: 'Klingon'"));
}

TEST_F(LocalizationTest, FormatsFillPlaceholdersAndMismatchesReachTheCaller) {
  LoadNode(kTwoLanguages);
  auto service = Start("English");
  EXPECT_EQ(service->GetStringFormat("greeting", {"Ann", "40"}), "Hello Ann, you have 40 coins");
  std::string value;
  EXPECT_TRUE(service->TryGetStringFormat("greeting", value, {"Bob", "3"}));
  EXPECT_EQ(value, "Hello Bob, you have 3 coins");
  // The greeting needs two arguments and gets one. The key was found, so the mismatch surfaces as
  // an exception and does not fall back to the key.
  EXPECT_THROW(service->GetStringFormat("greeting", {"Ann"}), Utility::FormatError);
  // A key that is not found comes back as it stands: its own {0} is not filled with x.
  EXPECT_FALSE(service->TryGetStringFormat("missing {0}", value, {"x"}));
  EXPECT_EQ(value, "missing {0}");

  logs_.Clear();
  // This service is never initialized, so it has no active language, and the lookup returns the
  // key without formatting anything.
  auto nullLanguageService = std::make_unique<Localization::LocalizationService>([] { return nullptr; },
                                                                                 [] { return Localization::SystemLanguage{}; });
  EXPECT_EQ(nullLanguageService->GetStringFormat("greeting", {"x"}), "greeting");
  EXPECT_TRUE(logs_.Contains(LogKind::Warning, "Language passed to 'TryGetStringFormat' is null."));
}

TEST_F(LocalizationTest, AllStringsFollowTheTreeOrder) {
  LoadNode(kTwoLanguages);
  auto service = Start("French");
  // Texts come in the order of the JSON. The nested menu node adds nothing, so English gives two
  // strings and leaves out Play.
  EXPECT_EQ(service->GetAllStrings(), (std::vector<std::string>{"Garage FR", "Bonjour {0}"}));
  EXPECT_EQ(service->GetAllLocales("English"), (std::vector<std::string>{"Garage", "Hello {0}, you have {1} coins"}));
  EXPECT_TRUE(service->GetAllStrings(nullptr).empty());
  EXPECT_EQ(service->GetAllLanguageNames(), (std::vector<std::string>{"English", "French"}));
  EXPECT_EQ(&service->GetAllLanguages(), &service->GetAllLanguages());
}

TEST_F(LocalizationTest, RemotePatchedTextsAreLookedUpFromTheLiveTree) {
  LoadNode(kTwoLanguages);
  auto service = Start("English");
  auto patch = Serialization::Json::Json::GetPropertyTreeFromJson(
      R"({"localization":{"languageTranslationsCollection":{"english":{"title":"Workshop","new":"Fresh"}}}})");
  // The provider made in Start returns this same Config object, so a change made after start-up is
  // seen at the next lookup. This fails if the service copies its texts when it starts.
  config_->Update(*patch);
  EXPECT_EQ(service->GetString("title"), "Workshop");
  EXPECT_EQ(service->GetString("new"), "Fresh");
}

// ---- Switching and observers --------------------------------------------------------------------

class SwitchTest : public LocalizationTest {
 protected:
  // The base constructor has already prepared the folder and the global state. Subscribing after
  // Start keeps the initial choice of English out of raised_.
  SwitchTest() {
    LoadNode(kTwoLanguages);
    service_ = Start("English");
    service_->LanguageChanged() += [this](const LanguagePtr& language) {
      raised_.push_back(language ? language->Name() : "<null>");
    };
  }
  std::unique_ptr<Localization::LocalizationService> service_;
  std::vector<std::string> raised_;
};

TEST_F(SwitchTest, SwitchNotifiesEveryObserverOnceThenRaisesTheEvent) {
  RecordingObserver first, second;
  service_->RegisterILanguageChangeObserver(&first);
  // A repeated registration calls the observer back again but adds no second notification:
  // registered reaches 2, while one switch brings changes to 1.
  service_->RegisterILanguageChangeObserver(&first);
  service_->RegisterILanguageChangeObserver(&second);
  EXPECT_EQ(first.registered, 2);

  service_->SetActiveLanguage(service_->ActiveLanguage());
  EXPECT_EQ(first.changes, 0);
  EXPECT_TRUE(raised_.empty());

  service_->SetActiveLanguage(std::string_view("french"));
  EXPECT_EQ(ActiveName(*service_), "French");
  EXPECT_EQ(service_->ActiveLanguageProperty()->Value(), "French");
  EXPECT_EQ(first.changes, 1);
  EXPECT_EQ(second.changes, 1);
  EXPECT_EQ(first.lastLanguage, "French");
  EXPECT_EQ(first.namedChanges, 0);
  EXPECT_EQ(raised_, std::vector<std::string>{"French"});
}

TEST_F(SwitchTest, UnregisterAlwaysCallsBackAndStopsNotifications) {
  RecordingObserver observer, stranger;
  // The callback comes even for an observer that was never registered, so it does not prove an
  // earlier registration.
  service_->UnregisterILanguageChangeObserver(&stranger);
  EXPECT_EQ(stranger.unregistered, 1);

  service_->RegisterILanguageChangeObserver(&observer);
  service_->UnregisterILanguageChangeObserver(&observer);
  service_->SetActiveLanguage(std::string_view("French"));
  EXPECT_EQ(observer.unregistered, 1);
  EXPECT_EQ(observer.changes, 0);
}

TEST_F(SwitchTest, DeinitializeUnregistersEveryObserverAndKeepsTheLanguage) {
  RecordingObserver a, b;
  service_->RegisterILanguageChangeObserver(&a);
  service_->RegisterILanguageChangeObserver(&b);
  service_->Deinitialize();
  EXPECT_EQ(a.unregistered, 1);
  EXPECT_EQ(b.unregistered, 1);
  EXPECT_EQ(ActiveName(*service_), "English");
}

TEST_F(SwitchTest, UnknownNameLogsTheLookupAndFailsAsANullLanguage) {
  // A try block lets the test inspect the exception, and ADD_FAILURE is reached if nothing was
  // thrown. The unknown name turns into a null language, so the exception speaks of null while the
  // log holds the name.
  try {
    service_->SetActiveLanguage(std::string_view("Klingon"));
    ADD_FAILURE() << "a switch to an unknown language was accepted";
  } catch (const ArgumentException& error) {
    EXPECT_EQ(error.ParamName(), "language");
    EXPECT_NE(std::string(error.what()).find("Language to set is null"), std::string::npos);
  }
  EXPECT_TRUE(logs_.Contains(LogKind::Error, "There's no language with identifier: 'Klingon' in the Localization Config Node."));
  EXPECT_EQ(ActiveName(*service_), "English");

  Exceptions::Deinitialize();  // a shipped build only logs
  EXPECT_NO_THROW(service_->SetActiveLanguage(Localization::SystemLanguage{"Klingon"}));
  EXPECT_EQ(ActiveName(*service_), "English");
  EXPECT_TRUE(raised_.empty());
}

TEST_F(SwitchTest, ALanguageObjectFromOutsideTheListIsRefused) {
  // It has the same name as a listed language but is a different object, and that is enough to be
  // refused. The refusal is logged without throwing.
  auto lookalike = std::make_shared<Language>();
  lookalike->name = "French";
  service_->SetActiveLanguage(LanguagePtr(lookalike));
  EXPECT_TRUE(logs_.Contains(LogKind::Error, "Attempting to set language 'French' but it is not defined in Config"));
  EXPECT_EQ(ActiveName(*service_), "English");
}

TEST_F(SwitchTest, AFailingObserverReachesTheCallerAndReleasesTheLock) {
  RecordingObserver failing;
  failing.failOnChange = true;
  service_->RegisterILanguageChangeObserver(&failing);
  EXPECT_THROW(service_->SetActiveLanguage(std::string_view("French")), std::runtime_error);
  // The active language changes before observers are told and is not rolled back when one throws.
  // The event comes after the observers, so the exception leaves it unraised.
  EXPECT_EQ(ActiveName(*service_), "French");
  EXPECT_TRUE(raised_.empty());

  // Another thread can take the lock: the failure did not leave it held.
  RecordingObserver late;
  // This thread could take a recursive lock again even if it were still held, so another one has
  // to try. A held lock would keep the join from returning.
  std::thread([&] { service_->RegisterILanguageChangeObserver(&late); }).join();
  EXPECT_EQ(late.registered, 1);
  service_->UnregisterILanguageChangeObserver(&failing);
  service_->UnregisterILanguageChangeObserver(&late);
}

// ---- Cultures -----------------------------------------------------------------------------------

TEST_F(LocalizationTest, CulturesComeFromTheFieldTheTableOrTheDevice) {
  Metadata::LocaleEnvironment environment;
  environment.defaultLocale = Metadata::DeviceLocale{"pl", "PL"};
  Metadata::SystemLocaleProvider::Initialize(environment);

  struct Case {
    const char* json;
    const char* culture;
  } cases[] = {
      {R"({"name":"Japanese"})", "pl-PL"},                            // absent: the device's culture
      {R"({"name":"Japanese","cultureInfoName":""})", "ja-JP"},      // empty: the table's
      {R"({"name":"Klingon","cultureInfoName":""})", ""},            // nowhere: invariant
      {R"({"name":"German","cultureInfoName":"xx-??"})", ""},        // invalid: invariant
      {R"({"name":"Turkish","cultureInfoName":"tr-TR"})", "tr-TR"},
  };
  for (const Case& c : cases) {
    // An absent field and an empty one mean different things: absent takes the device's culture,
    // while empty looks the language name up in the table.
    auto language = Serialization::Json::Json::DeserializeFromString<Language>(c.json);
    ASSERT_TRUE(language.has_value());
    EXPECT_EQ(language->CultureInfo().Name(), c.culture) << c.json;
    EXPECT_EQ(&language->CultureInfo(), &language->CultureInfo());
  }
  EXPECT_EQ(Language::CultureInfos().size(), 24u);
}

}  // namespace
}  // namespace Velmora::Testing

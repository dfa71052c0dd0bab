/*
 * Builds loggers whose output settings come from the configurator's node in the framework
 * configuration, then checks which lines they let through. A test writes its JSON and chooses the
 * build kind first, because adding the loader reads the node and installs it as the logger's
 * output configuration. A later patch of the configuration reaches the same logger through that
 * loader. The configuration is read through Core, which is shared by the process, so the fixture
 * shuts Core down both before and after each case. The last test uses the process's own logger
 * instead of a local one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"
#include "engine/storage/prefs.h"
#include "framework/core/config/config_tools.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/core/log/logger.h"
#include "framework/core/log/logger_configurator_config_node.h"
#include "framework/core/log/logger_configurator_output_loader.h"
#include "framework/core/log/logger_configurator_service.h"
#include "framework/core/log/logger_output_initializer.h"
#include "framework/framework_modules.h"
#include "platform/desktop/desktop_plugins.h"
#include "tests/framework/core/log_capture.h"
#include "tests/framework/core/run_folder.h"

namespace Velmora::FilteredLoggerConfigurator {
namespace {

namespace fs = std::filesystem;
using FilteredLogger::Logger;
using FilteredLogger::Severity;
using Testing::LogCapture;

constexpr const char* kKey = LoggerConfiguratorConfigNode::kKey;

// Takes JSON members without their outer braces and puts them under the node's key in a root
// object, so the result can serve as a whole configuration text or as a patch.
std::string WithNode(const std::string& members) { return std::string("{\"") + kKey + "\": {" + members + "}}"; }

// A fresh data folder, the framework's types, and a world whose build kind the test chooses. The
// configuration is the shipped one unless the test writes its own. The world's end forgets the
// framework, its store and the started services' plug-ins before the folder goes.
class LoggerConfiguratorTest : public ::testing::Test {
 protected:
  LoggerConfiguratorTest() {
    RegisterFrameworkModules();
    // Each case starts the framework afresh from its own shipped text; a framework left running by
    // an earlier case is not forgotten by the end of its run.
    Core::ShutDown(true);
    Core::Reset();
    // Release is the starting point, so a test that does not choose a build kind is judged by
    // releaseBuildFilterSettings.
    SetDevelopmentBuild(false);
  }
  ~LoggerConfiguratorTest() override {
    // A patch reads the configuration through Core, which starts the framework on first touch
    // when the shipped text asks for it; the next test must not find it running.
    Core::ShutDown(true);
  }

  // Replaces the device facts as a whole: apart from the flag they go back to their default
  // values.
  void SetDevelopmentBuild(bool development) {
    ::Engine::DeviceFacts facts;
    facts.isDevelopmentBuild = development;
    ::Engine::Application::SetDeviceFacts(facts);
  }

  // Call this before a loader is added; a text written later is not what that loader has already
  // read.
  void WriteShippedConfig(const std::string& text) {
    fs::create_directories(root_ / "resources" / "Core");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything can read it.
    std::ofstream(root_ / "resources" / "Core" / "config.json") << text;
    ::Engine::AppPaths::SetResourcesDirectory(root_ / "resources");
  }

  // A logger of the test's own with the real loader, as the initializer adds it.
  LoggerConfiguratorOutputLoader& AddLoader(Logger& logger) {
    auto loader = std::make_unique<LoggerConfiguratorOutputLoader>();
    // The reference is taken before the move, which empties `loader`. The logger's initializer
    // owns the object from then on, so use the returned reference only while `logger` is alive.
    auto& kept = *loader;
    logger.Initializer().AddLoader(std::move(loader));
    return kept;
  }

  std::vector<std::string> Messages(::Engine::LogKind kind) const {
    std::vector<std::string> texts;
    for (const auto& entry : logs_.Entries()) {
      if (entry.kind == kind) texts.push_back(entry.message);
    }
    return texts;
  }

  // Members are destroyed in reverse order, so the folder has to stay above the world and the log
  // capture to outlive them. root_ is also initialised from it.
  Testing::RunFolder folder_{"logger-configurator", false};
  const fs::path root_ = folder_.Root();
  ::Engine::World world_;
  LogCapture logs_;
};

TEST_F(LoggerConfiguratorTest, TheShippedReleaseBuildDropsInformationAndShowsWarningsAndErrorsOnce) {
  // Registers the loader type so that the logger built on the next line creates its own loader.
  // The list of types is shared, so it is cleared straight afterwards to keep later loggers from
  // picking it up.
  LoggerConfiguratorOutputLoader::Install();
  Logger logger;
  FilteredLogger::LoggerOutputInitializer::ClearLoaderTypes();
  auto* loader = logger.Initializer().FindLoader<LoggerConfiguratorOutputLoader>();
  ASSERT_NE(loader, nullptr);
  ASSERT_NE(loader->Node(), nullptr);
  // Drops whatever was logged during the set-up, so the checks below see the three test lines
  // alone.
  logs_.Clear();

  logger.Log("info", 0, Severity::Info);
  logger.Log("warning", 0, Severity::Warning);
  logger.Log("error", 0, Severity::Error);

  EXPECT_TRUE(Messages(::Engine::LogKind::Info).empty());
  EXPECT_EQ(Messages(::Engine::LogKind::Warning), std::vector<std::string>{"warning"});
  EXPECT_EQ(Messages(::Engine::LogKind::Error), std::vector<std::string>{"error"});
  // The node stands in for the built-in output instead of beside it.
  ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
  EXPECT_EQ(logger.DefaultOutputConfiguration()->config, loader->Node());
  EXPECT_FALSE(logger.CanDisplayLog(Severity::Info));
  EXPECT_TRUE(logger.AutogenerateCategories());
}

TEST_F(LoggerConfiguratorTest, EachKindOfBuildTakesItsOwnSettings) {
  // The filter is a bit mask: 4 lets errors through, and 3 lets information and warnings through
  // but not errors. The development settings leave out autogenerateCategories, which then stays
  // true.
  WriteShippedConfig(WithNode(R"("releaseBuildFilterSettings": {"typeFilter": 4, "autogenerateCategories": false},
                                 "devBuildFilterSettings": {"typeFilter": 3})"));
  struct Case {
    bool development;
    BuildKind kind;
    bool info, warning, error, autogenerate;
  };
  const Case cases[] = {
      {false, BuildKind::Release, false, false, true, false},
      {true, BuildKind::Development, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.development ? "development" : "release");
    SetDevelopmentBuild(c.development);
    // Each case gets a new logger and loader, made after the build kind is set, so nothing carries
    // over from the case before.
    Logger logger;
    auto& loader = AddLoader(logger);
    EXPECT_EQ(loader.Node()->CurrentBuildKind(), c.kind);
    EXPECT_EQ(logger.CanDisplayLog(Severity::Info), c.info);
    EXPECT_EQ(logger.CanDisplayLog(Severity::Warning), c.warning);
    EXPECT_EQ(logger.CanDisplayLog(Severity::Error), c.error);
    EXPECT_EQ(logger.AutogenerateCategories(), c.autogenerate);
  }
}

TEST_F(LoggerConfiguratorTest, AnAbsentNodeKeepsTheCodeDefaults) {
  // An empty root object has no configurator node, so the values checked below are the ones set in
  // code.
  WriteShippedConfig("{}");
  Logger logger;
  auto& loader = AddLoader(logger);
  const auto& node = *loader.Node();

  EXPECT_EQ(node.releaseBuildFilterSettings.typeFilter, Severity::Warning | Severity::Error);
  EXPECT_EQ(node.devBuildFilterSettings.typeFilter, FilteredLogger::kEverySeverity);
  EXPECT_EQ(node.editorFilterSettings.typeFilter, FilteredLogger::kEverySeverity);
  EXPECT_EQ(node.releaseBuildFilterSettings.outputType, "Velmora.FilteredLogger.Output.EngineConsoleOutput");
  EXPECT_EQ(node.predefinedCategories.name, "Predefined Categories");
  EXPECT_TRUE(node.predefinedCategories.disableCategoriesChanges);
  EXPECT_TRUE(node.DisableBuiltInOutput());
  // The node answers with an empty list rather than with no list, so the next line may dereference
  // it.
  ASSERT_TRUE(node.Categories().has_value());
  EXPECT_TRUE(node.Categories()->empty());
  EXPECT_FALSE(logger.CanDisplayLog(Severity::Info));
  EXPECT_TRUE(logger.CanDisplayLog(Severity::Warning));
}

TEST_F(LoggerConfiguratorTest, CategoriesArePredefinedThenCustomThenGroupedAndDecideByCaller) {
  // The rules are spread over the three sources on purpose, each going deeper than the one before,
  // to show both the merged order and the choice of the deepest match.
  WriteShippedConfig(WithNode(R"(
      "releaseBuildFilterSettings": {"typeFilter": 7},
      "predefinedCategories": {"name": "Predefined Categories", "categories": [{"category": "Velmora", "logTypeFilter": 4}]},
      "customCategories": [{"category": "Game", "logTypeFilter": 4}],
      "groupedCategories": [
          {"name": "Cars", "categories": [{"category": "Game.Car", "logTypeFilter": 7}]},
          {"name": "Quiet", "categories": [{"category": "Game.Car.Horn", "minimumPriority": 5}]}])"));
  Logger logger;
  auto& loader = AddLoader(logger);

  std::vector<std::string> names;
  // The optional is kept in a local because looping over value() of a temporary can walk a list
  // that is already destroyed.
  const auto categories = loader.Node()->Categories();
  for (const auto& rule : categories.value()) names.push_back(rule.category);
  EXPECT_EQ(names, (std::vector<std::string>{"Velmora", "Game", "Game.Car", "Game.Car.Horn"}));

  struct Case {
    const char* caller;
    std::uint32_t priority;
    Severity severity;
    bool shown;
  };
  // Honk matches "Game", "Game.Car" and "Game.Car.Horn". The last decides and asks for priority 5,
  // so an error at 4 is dropped and one at 5 is shown. Load matches just "Game", whose filter 4
  // stops its warning. Run matches no rule and falls back to the build filter 7, which lets
  // information through.
  const Case cases[] = {
      {"void Game::Car::CarFacade::Drive()", 0, Severity::Warning, true},
      {"void Game::Level::LevelFacade::Load()", 0, Severity::Warning, false},
      {"void Game::Level::LevelFacade::Load()", 0, Severity::Error, true},
      {"void Game::Car::Horn::Honk()", 4, Severity::Error, false},
      {"void Game::Car::Horn::Honk()", 5, Severity::Error, true},
      {"void Velmora::Web::Downloader::Start()", 0, Severity::Info, false},
      {"void Other::Thing::Run()", 0, Severity::Info, true},
  };
  for (const Case& c : cases) {
    logs_.Clear();
    logger.Log("message", c.priority, c.severity, nullptr, FilteredLogger::CallSite(std::string_view(c.caller)));
    EXPECT_EQ(logs_.Entries().size(), c.shown ? 1u : 0u) << c.caller << " priority " << c.priority;
  }
}

TEST_F(LoggerConfiguratorTest, OutputTypesAreFoundByNameAndAnUnknownOneFallsBackToTheEngineConsole) {
  struct Case {
    const char* outputType;
    const char* chosen;
    bool warned;
  };
  const Case cases[] = {
      {"Velmora.FilteredLogger.Output.ConsoleOutput", "Velmora.FilteredLogger.Output.ConsoleOutput", false},
      {"Velmora.FilteredLogger.Output.EngineConsoleOutput", "Velmora.FilteredLogger.Output.EngineConsoleOutput", false},
      {"Game.NoSuchOutput", "Velmora.FilteredLogger.Output.EngineConsoleOutput", true},
  };
  for (const Case& c : cases) {
    // Without this, a warning from an earlier case could be counted for the current one.
    logs_.Clear();
    BuildFilterSettings settings;
    settings.outputType = c.outputType;
    // The name is looked up inside this call, which is also what logs the warning, so the log has
    // to be checked after it.
    EXPECT_EQ(settings.OutputType().name, c.chosen);
    EXPECT_EQ(logs_.Contains(::Engine::LogKind::Warning, std::string("unknown output type '") + c.outputType + "'"), c.warned)
        << c.outputType;
  }
}

TEST_F(LoggerConfiguratorTest, ARemotePatchOfTheNodeAppliesItsNewFilterAndRules) {
  // Filter 6 is warnings and errors, so information is dropped until the patch raises the filter
  // to 7.
  WriteShippedConfig(WithNode(R"("releaseBuildFilterSettings": {"typeFilter": 6})"));
  Logger logger;
  auto& loader = AddLoader(logger);
  ASSERT_FALSE(logger.CanDisplayLog(Severity::Info));
  ASSERT_TRUE(loader.Node()->Categories()->empty());  // the merged list is built and kept now

  ConfigTools::ApplyPatch(WithNode(R"("releaseBuildFilterSettings": {"typeFilter": 7},
                                      "customCategories": [{"category": "Game", "logTypeFilter": 4}])"),
                          false);

  // The test makes no call on the logger after the patch: the change gets there through the
  // loader.
  EXPECT_TRUE(logger.CanDisplayLog(Severity::Info));
  // The patched node takes the place of its earlier entry, so lines are not written twice.
  ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
  const auto& rules = logger.DefaultOutputConfiguration()->sortedCategories;
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].category, "Game");
  logs_.Clear();
  // The first caller falls under the new "Game" rule, which wants an error, so its warning is
  // dropped. The second matches no rule and its information passes filter 7.
  logger.Log("dropped", 0, Severity::Warning, nullptr, FilteredLogger::CallSite(std::string_view("void Game::Car::Drive()")));
  logger.Log("shown", 0, Severity::Info, nullptr, FilteredLogger::CallSite(std::string_view("void Other::Drive()")));
  ASSERT_EQ(logs_.Entries().size(), 1u);
  EXPECT_EQ(logs_.Entries()[0].message, "shown");
}

TEST_F(LoggerConfiguratorTest, TheServiceReportsAtOnceAndShowsTheLoggersNode) {
  // The process's logger keeps its loaders: an earlier run in this process may have added one.
  auto* existing = Log::Instance()->Initializer().FindLoader<LoggerConfiguratorOutputLoader>();
  // A loader already present is reused, so that the service is compared with the node the
  // process's logger really holds.
  auto& loader = existing != nullptr ? *existing : AddLoader(*Log::Instance());
  LoggerConfiguratorService service;
  int succeeded = 0;
  // Subscribed before Initialize, because the service raises the event during that call and a
  // later subscriber would miss it.
  service.InitializationSucceeded() += [&] { ++succeeded; };

  service.Initialize();
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(succeeded, 1);
  ASSERT_NE(loader.Node(), nullptr);
  // Compares pointers: the service hands out the logger's own node, not an equal copy.
  EXPECT_EQ(service.LoggerOutputConfig(), loader.Node());

  int deinitialized = 0;
  service.Deinitialized() += [&] { ++deinitialized; };
  service.Deinitialize();
  EXPECT_FALSE(service.IsInitialized());
  EXPECT_EQ(deinitialized, 1);
  // Give the process's logger its built-in output back for whatever runs next.
  Log::RemoveConfig(loader.Node());
}

}  // namespace
}  // namespace Velmora::FilteredLoggerConfigurator

/*
 * Sends lines through the static Log calls and checks what comes out at the engine console and in
 * the log file. Log works on one logger shared by the whole process, so the fixture adds its
 * configuration and console handler in SetUp and takes both away in TearDown. In between, a logged
 * line passes the category rules, reaches the console and is copied by the handler into a list
 * that the tests read back. The last test works without the fixture and attaches a log file of its
 * own.
 */
#include "framework/core/log/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/log_file.h"
#include "engine/core/object.h"
#include "framework/core/log/engine_console_output.h"
#include "framework/core/log/logger.h"
#include "tests/engine/storage/storage_test_support.h"

// Callers in the game's own namespaces, so that the categories come from real call sites.
namespace Game::Car {
// The category is taken from the signature of the method that calls Log, so the namespaces and the
// struct name here are part of the test data: renaming them changes which rule matches.
struct CarFacade {
  static void Report() { Velmora::Log::Warning("car warning"); }
  static void ReportFormat(int gear) { Velmora::Log::WarningFormat("car gear {0}", gear); }
};
}  // namespace Game::Car
namespace Game::Level {
struct LevelFacade {
  static void Report() { Velmora::Log::Warning("level warning"); }
};
}  // namespace Game::Level

namespace Velmora {
namespace {

using FilteredLogger::Severity;
using FilteredLogger::Config::CategoryConfig;

class CarRulesConfig final : public FilteredLogger::Config::ILoggerOutputConfig {
 public:
  std::optional<std::vector<CategoryConfig>> Categories() const override {
    // A caller in Game::Car matches both rules and the deeper one decides, so its warnings pass. A
    // caller in Game::Level matches just "Game", which asks for an error, so its warning is
    // dropped.
    return std::vector<CategoryConfig>{{"Game", Severity::Error, 0}, {"Game.Car", FilteredLogger::kEverySeverity, 0}};
  }
  Severity TypeFilter() const override { return FilteredLogger::kEverySeverity; }
  FilteredLogger::LoggerOutputType OutputProviderType() const override {
    return FilteredLogger::LoggerOutputType::Of<FilteredLogger::Output::EngineConsoleOutput>();
  }
  // Puts the built-in output aside while this configuration is installed; otherwise a line could
  // reach the console by two outputs and be recorded twice.
  bool DisableBuiltInOutput() const override { return true; }
  std::string TypeName() const override { return "Tests.CarRulesConfig"; }
};

class LogFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::Engine::Console::SetEcho(false);
    // The handler captures the fixture, so it has to be removed before the fixture is destroyed.
    handler_ = [this](const std::string& text, const std::string&, ::Engine::LogKind) {
      std::lock_guard lock(mutex_);
      lines_.push_back(text);
    };
    ::Engine::Console::LogMessageReceived().Add(handler_);
    Log::AddConfig(config_);
  }
  void TearDown() override {
    Log::RemoveConfig(config_);
    ::Engine::Console::LogMessageReceived().Remove(handler_);
    ::Engine::Console::SetEcho(true);
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

  // Held as a member because RemoveConfig must get the same pointer that AddConfig was given.
  std::shared_ptr<const FilteredLogger::Config::ILoggerOutputConfig> config_ = std::make_shared<CarRulesConfig>();
  std::mutex mutex_;
  std::vector<std::string> lines_;
  ::Engine::Console::MessageEvent::Handler handler_;
};

TEST_F(LogFacadeTest, CategoriesComeFromTheCallingMethod) {
  Game::Car::CarFacade::Report();
  Game::Level::LevelFacade::Report();
  Game::Car::CarFacade::ReportFormat(3);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"car warning", "car gear 3"}));
}

// The calls come from a test body under Velmora, which neither Game rule matches, so severity and
// priority hold nothing back here.
TEST_F(LogFacadeTest, EveryFormReachesTheOutput) {
  ::Engine::Object context;
  Log::Info("plain");
  Log::Error(2, "priority");
  Log::Info("context", &context);
  Log::Error([] { return std::string("built"); });
  Log::ErrorFormat("{0}-{1}-{2}-{3}", 1, 2.5, "three", true);
  // The leading 4 is the priority, not a format argument; D2 pads 7 to two digits, giving "07".
  Log::ErrorFormat(4, &context, "{0:D2}", 7);
  Log::ErrorFormat(&context, "{0}", 'c');
  Log::ErrorFormat("no arguments");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"plain", "priority", "context", "built", "1-2.5-three-True", "07", "c",
                                               "no arguments"}));
  EXPECT_TRUE(Log::IsCreated());
  EXPECT_TRUE(Log::CanDisplayLog(Severity::Info));
}

// The built-in output files each line under the folder of the code that logged it, not under the
// logger's own; an error keeps the stack where it was logged.
TEST(LogCategoryTest, TheLogFileNamesTheCallersFolder) {
  ::Engine::Testing::TempFolder folder;
  auto file = ::Engine::LogFile::Open(folder.Path());
  ASSERT_NE(file, nullptr);
  std::string errorStack;
  ::Engine::Console::MessageEvent::Handler handler = [&](const std::string& text, const std::string& stack,
                                                         ::Engine::LogKind) {
    // Compares against the finished text, after {0} has been replaced, so the warning logged first
    // leaves errorStack untouched.
    if (text == "from the caller, failing") errorStack = stack;
  };
  ::Engine::Console::SetEcho(false);
  ::Engine::Console::LogMessageReceived().Add(handler);
  ::Engine::Console::SetLogFile(file);
  Log::Warning("from the caller");
  Log::ErrorFormat("from the caller, {0}", "failing");
  ::Engine::Console::SetLogFile(nullptr);
  ::Engine::Console::LogMessageReceived().Remove(handler);
  ::Engine::Console::SetEcho(true);

  // The file is detached from the console before it is read, while the local pointer still keeps
  // its path available.
  std::ifstream in(file->Path());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  // The category is the source folder with dots for slashes: tests/framework/log becomes
  // tests.framework.log.
  EXPECT_NE(lines[0].find(" Warning tests.framework.log: from the caller"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" Error tests.framework.log: from the caller, failing"), std::string::npos) << lines[1];
  EXPECT_FALSE(errorStack.empty());
}

}  // namespace
}  // namespace Velmora

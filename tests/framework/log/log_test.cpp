#include "framework/core/log/log.h"

#include <gtest/gtest.h>

#include <mutex>

#include "engine/core/console.h"
#include "engine/core/object.h"
#include "framework/core/log/engine_console_output.h"
#include "framework/core/log/logger.h"

// Callers in the game's own namespaces, so that the categories come from real call sites.
namespace Game::Car {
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
    return std::vector<CategoryConfig>{{"Game", Severity::Error, 0}, {"Game.Car", FilteredLogger::kEverySeverity, 0}};
  }
  Severity TypeFilter() const override { return FilteredLogger::kEverySeverity; }
  FilteredLogger::LoggerOutputType OutputProviderType() const override {
    return FilteredLogger::LoggerOutputType::Of<FilteredLogger::Output::EngineConsoleOutput>();
  }
  bool DisableBuiltInOutput() const override { return true; }
  std::string TypeName() const override { return "Tests.CarRulesConfig"; }
};

class LogFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::Engine::Console::SetEcho(false);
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

TEST_F(LogFacadeTest, EveryFormReachesTheOutput) {
  ::Engine::Object context;
  Log::Info("plain");
  Log::Error(2, "priority");
  Log::Info("context", &context);
  Log::Error([] { return std::string("built"); });
  Log::ErrorFormat("{0}-{1}-{2}-{3}", 1, 2.5, "three", true);
  Log::ErrorFormat(4, &context, "{0:D2}", 7);
  Log::ErrorFormat(&context, "{0}", 'c');
  Log::ErrorFormat("no arguments");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"plain", "priority", "context", "built", "1-2.5-three-True", "07", "c",
                                               "no arguments"}));
  EXPECT_TRUE(Log::IsCreated());
  EXPECT_TRUE(Log::CanDisplayLog(Severity::Info));
}

}  // namespace
}  // namespace Velmora

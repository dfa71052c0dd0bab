/*
 * Exercises the logger with outputs that record what they are given, so a test can count the lines
 * each configuration let through. Adding a configuration makes the logger create its output, or
 * share one of the same class; a logged line is then filtered by severity and by the category
 * rules matching its caller before it is delivered. What the real console output prints is caught
 * separately by a recorder on the engine console. Further tests cover caller signatures, loaders,
 * logging from several threads and the two real output classes.
 */
#include "framework/core/log/logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/console.h"
#include "engine/core/object.h"
#include "framework/core/log/console_output.h"
#include "framework/core/log/engine_console_output.h"
#include "framework/core/log/log.h"

namespace Velmora::FilteredLogger {
namespace {

using Config::CategoryConfig;

struct Line {
  std::string text;
  Severity severity;
  std::uint32_t priority;
  // Tells which Log overload was called, not whether the context pointer was set: the overload
  // with a context records true even for null.
  bool withContext;
};

// Keeps every delivered line in order of arrival. The lock is needed because the threaded test
// logs into one recorder from four threads at once.
class RecordingOutput final : public Output::ILoggerOutput {
 public:
  void Log(std::string_view message, std::uint32_t priority, Severity severity, const ::Engine::Object*) override {
    std::lock_guard lock(mutex);
    // The text is copied because a string_view is good only for as long as the caller's buffer,
    // which may be gone after the call.
    lines.push_back({std::string(message), severity, priority, true});
  }
  void Log(std::string_view message, std::uint32_t priority, Severity severity) override {
    std::lock_guard lock(mutex);
    lines.push_back({std::string(message), severity, priority, false});
  }
  // Returns a copy made under the lock, so the caller can go through it while other threads go on
  // logging.
  std::vector<Line> Lines() {
    std::lock_guard lock(mutex);
    return lines;
  }
  std::mutex mutex;
  std::vector<Line> lines;
};

// A configuration whose output is a recorder the test can read; `kind` tells output classes apart.
class TestConfig final : public Config::ILoggerOutputConfig {
 public:
  TestConfig(std::optional<std::vector<CategoryConfig>> categories, Severity filter, bool disableBuiltIn,
             std::string kind = "Tests.RecordingOutput")
      : categories_(std::move(categories)), filter_(filter), disableBuiltIn_(disableBuiltIn), kind_(std::move(kind)) {}

  std::optional<std::vector<CategoryConfig>> Categories() const override { return categories_; }
  Severity TypeFilter() const override { return filter_; }
  LoggerOutputType OutputProviderType() const override {
    // The logger recognises an output class by this name, so two configurations with the same
    // `kind` share one output. The factory captures this configuration and must not be called
    // after it is gone.
    return {kind_, [this] {
              auto output = std::make_shared<RecordingOutput>();
              created.push_back(output);
              return output;
            }};
  }
  bool DisableBuiltInOutput() const override { return disableBuiltIn_; }
  std::string TypeName() const override { return "Tests.TestConfig"; }

  // Reads the first output this configuration created. If another configuration had already
  // supplied the shared output, `created` stays empty and so does the result, even though lines
  // were delivered.
  std::vector<Line> Lines() const { return created.empty() ? std::vector<Line>{} : created.front()->Lines(); }
  // Mutable because the factory is handed out by a const method yet has to note each output it
  // makes.
  mutable std::vector<std::shared_ptr<RecordingOutput>> created;

 private:
  std::optional<std::vector<CategoryConfig>> categories_;
  Severity filter_;
  bool disableBuiltIn_;
  std::string kind_;
};

// Collects what reaches the engine console, with the console's own echo off.
class ConsoleRecorder {
 public:
  // Create the recorder before the logger, so that warnings logged while the logger is being set
  // up are caught too.
  ConsoleRecorder() {
    ::Engine::Console::SetEcho(false);
    handler_ = [this](const std::string& text, const std::string&, ::Engine::LogKind kind) {
      std::lock_guard lock(mutex_);
      entries_.emplace_back(text, kind);
    };
    ::Engine::Console::LogMessageReceived().Add(handler_);
  }
  // The handler points at this object, so it is removed before the list and the mutex are
  // destroyed.
  ~ConsoleRecorder() {
    ::Engine::Console::LogMessageReceived().Remove(handler_);
    ::Engine::Console::SetEcho(true);
  }
  std::vector<std::pair<std::string, ::Engine::LogKind>> Entries() {
    std::lock_guard lock(mutex_);
    return entries_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, ::Engine::LogKind>> entries_;
  ::Engine::Console::MessageEvent::Handler handler_;
};

TEST(CallSiteTest, DerivesTheDottedPathFromTheSignature) {
  struct Case {
    const char* signature;
    const char* path;
  };
  // Return types, parameters, template arguments, the anonymous namespace and a trailing lambda
  // all drop out of the path. In the Pool case the spaces and colons inside the angle brackets
  // must not be taken for the end of the return type or for a step in the name.
  const Case cases[] = {
      {"void Game::Car::CarFacade::Drive(int)", "Game.Car.CarFacade.Drive"},
      {"static void Game::Car::CarFacade::Spawn()", "Game.Car.CarFacade.Spawn"},
      {"Game::Car::CarFacade::CarFacade()", "Game.Car.CarFacade.CarFacade"},
      {"const std::string& Game::Ui::Label::Text() const", "Game.Ui.Label.Text"},
      {"std::vector<std::pair<int, int> > Game::Pool<T>::Take(std::size_t) [with T = int]", "Game.Pool.Take"},
      {"void Game::Level::{anonymous}::Helper::Run()", "Game.Level.Helper.Run"},
      {"Game::Car::CarFacade::Drive(int)::<lambda()>", "Game.Car.CarFacade.Drive"},
      {"int main()", "main"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CallSite::DottedPath(c.signature), c.path) << c.signature;
  // Every prefix counts as a category, from the outermost name down to the method itself; this is
  // what lets a rule for "A.B" cover everything beneath it.
  EXPECT_EQ(CallSite::Categories("void A::B::C::M()"), (std::vector<std::string>{"A", "A.B", "A.B.C", "A.B.C.M"}));
}

TEST(LoggerTest, TheDeepestMatchingRuleDecides) {
  ConsoleRecorder quiet;
  Logger logger;
  auto config = std::make_shared<TestConfig>(
      std::vector<CategoryConfig>{{"Game", Severity::Error, 0},
                                  {"Game.Car", kEverySeverity, 0},
                                  {"Game.Shop.ShopWindow", Severity::Error | Severity::Warning, 5}},
      kEverySeverity, true);
  logger.AddConfig(config);

  struct Case {
    const char* caller;
    Severity severity;
    std::uint32_t priority;
    bool delivered;
  };
  // Buy matches "Game" and the deeper "Game.Shop.ShopWindow", and the deeper rule alone decides:
  // an error at priority 4 fails its minimum of 5, although "Game" would have let it through.
  // Information at 9 fails as well, since a high priority does not make up for a severity outside
  // the filter.
  const Case cases[] = {
      {"void Game::Car::CarFacade::Drive(int)", Severity::Warning, 0, true},
      {"void Game::Level::LevelFacade::Start()", Severity::Warning, 0, false},
      {"void Game::Level::LevelFacade::Start()", Severity::Error, 0, true},
      {"void Game::Shop::ShopWindow::Buy()", Severity::Error, 4, false},
      {"void Game::Shop::ShopWindow::Buy()", Severity::Error, 5, true},
      {"void Game::Shop::ShopWindow::Buy()", Severity::Info, 9, false},
      {"void Other::Thing::Run()", Severity::Info, 0, true},  // no rule matches
      {"", Severity::Info, 0, true},                          // caller unknown
  };
  for (const auto& c : cases) {
    // The recorder is not emptied between cases, so each case compares the count before and after
    // its own line.
    std::size_t before = config->Lines().size();
    logger.Log("message", c.priority, c.severity, nullptr, CallSite(std::string_view(c.caller)));
    EXPECT_EQ(config->Lines().size() - before, c.delivered ? 1u : 0u) << c.caller << " priority " << c.priority;
  }

  // With automatic categories off the rules are not consulted at all.
  logger.SetAutogenerateCategories(false);
  logger.Log("message", 0, Severity::Warning, nullptr, CallSite(std::string_view("void Game::Level::L::M()")));
  EXPECT_EQ(config->Lines().back().text, "message");
}

TEST(LoggerTest, DuplicateCategoriesKeepTheFirstAndWarnOnce) {
  ConsoleRecorder console;
  Logger logger;
  // The built-in output stays on here, since it is what carries the warning to the engine console
  // where the test looks for it.
  auto config = std::make_shared<TestConfig>(
      std::vector<CategoryConfig>{{"Game", Severity::Error, 0}, {"Game", kEverySeverity, 0}}, kEverySeverity, false);
  logger.AddConfig(config);

  auto warnings = console.Entries();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].second, ::Engine::LogKind::Warning);
  EXPECT_EQ(warnings[0].first,
            "Output config 'Tests.TestConfig' contains duplicate categories:\nGame\nFirst found category will be used "
            "and duplicates will be removed. Remove duplicates from config to get rid of this warning.");
  // New entries go to the end of the list, behind the built-in one, so back() is the configuration
  // just added.
  ASSERT_EQ(logger.OutputConfigurations().back()->sortedCategories.size(), 1u);

  // The recorder may already hold the warning about duplicates, so the test compares counts
  // instead of expecting an empty list.
  std::size_t before = config->Lines().size();
  // The second "Game" rule would accept a warning and the first does not, so a dropped line shows
  // that the first was kept.
  logger.Log("dropped", 0, Severity::Warning, nullptr, CallSite(std::string_view("void Game::X::Y()")));
  EXPECT_EQ(config->Lines().size(), before);
}

TEST(LoggerTest, AddingTheSameConfigurationTwiceWarnsAndKeepsOneEntry) {
  ConsoleRecorder console;
  Logger logger;
  auto config = std::make_shared<TestConfig>(std::nullopt, kEverySeverity, false);
  logger.AddConfig(config);
  logger.AddConfig(config);
  EXPECT_EQ(logger.OutputConfigurations().size(), 2u);  // built-in and this one
  auto entries = console.Entries();
  // One console line although two outputs got the warning: the recording output does not write to
  // the console.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, "You are trying to load already loaded config.");
  // The warning goes to every output, this configuration's too.
  EXPECT_EQ(config->Lines().size(), 1u);
}

TEST(LoggerTest, ShippedReleaseFilterDropsInformation) {
  ConsoleRecorder console;
  Logger logger;
  // Uses the real engine console output rather than a recorder, so the test can also check which
  // kind of console entry each severity turns into.
  struct Release final : Config::ILoggerOutputConfig {
    std::optional<std::vector<CategoryConfig>> Categories() const override { return std::nullopt; }
    Severity TypeFilter() const override { return Severity::Warning | Severity::Error; }
    LoggerOutputType OutputProviderType() const override { return LoggerOutputType::Of<Output::EngineConsoleOutput>(); }
    bool DisableBuiltInOutput() const override { return true; }
    std::string TypeName() const override { return "Tests.Release"; }
  };
  logger.AddConfig(std::make_shared<Release>());
  logger.Log("info", 0, Severity::Info);
  logger.Log("warning", 0, Severity::Warning);
  logger.Log("error", 0, Severity::Error);
  auto entries = console.Entries();
  // With the built-in output still active next to this one, the warning and the error could each
  // show up twice.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], std::make_pair(std::string("warning"), ::Engine::LogKind::Warning));
  EXPECT_EQ(entries[1], std::make_pair(std::string("error"), ::Engine::LogKind::Error));
  EXPECT_FALSE(logger.CanDisplayLog(Severity::Info));
  EXPECT_TRUE(logger.CanDisplayLog(7, Severity::Error));
}

// Counts how often a message is really formatted. The counter sits behind a pointer, so copies of
// the argument add to the same number and ToString can stay const; the int must outlive them.
struct CountedArgument {
  std::string ToString() const {
    ++*calls;
    return "x";
  }
  int* calls;
};

TEST(LoggerTest, FormatsAndBuildsOnlyForAcceptingOutputs) {
  ConsoleRecorder console;
  Logger logger;
  // The built-in output is switched off because it might accept these lines and cause the very
  // formatting the test wants to rule out.
  auto errorsOnly = std::make_shared<TestConfig>(std::nullopt, Severity::Error, true);
  logger.AddConfig(errorsOnly);

  int formatted = 0;
  CountedArgument a{&formatted}, b{&formatted}, c{&formatted};
  logger.LogFormat(MessageArgs("{0}{1}{2}", a, b, c), 0, Severity::Info);
  int built = 0;
  // The callable has a visible side effect, so `built` would be 1 if the logger had called it
  // before checking the filter.
  logger.Log([&] { return std::to_string(++built); }, 0, Severity::Warning);
  EXPECT_EQ(formatted, 0);
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(errorsOnly->Lines().empty());

  // Two accepting outputs of different classes: each formats the message itself.
  auto second = std::make_shared<TestConfig>(std::nullopt, kEverySeverity, false, "Tests.OtherOutput");
  logger.AddConfig(second);
  logger.LogFormat(MessageArgs("{0}{1}{2}", a, b, c), 0, Severity::Error);
  // Three arguments formatted once for each of two outputs make six calls.
  EXPECT_EQ(formatted, 6);
  EXPECT_EQ(errorsOnly->Lines().back().text, "xxx");
  EXPECT_EQ(second->Lines().back().text, "xxx");
}

TEST(LoggerTest, OutputsOfOneClassAreSharedAndContextIsPassedOn) {
  ConsoleRecorder console;
  Logger logger;
  // Both configurations use the default `kind`, so to the logger they name the same output class.
  auto first = std::make_shared<TestConfig>(std::nullopt, kEverySeverity, false);
  auto second = std::make_shared<TestConfig>(std::nullopt, kEverySeverity, false);
  logger.AddConfig(first);
  logger.AddConfig(second);
  EXPECT_EQ(first->created.size(), 1u);
  // The second factory is not run at all: its entry reuses the output made for the first.
  EXPECT_TRUE(second->created.empty());
  auto entries = logger.OutputConfigurations();
  // Entry 0 is the built-in output, so the two configurations are entries 1 and 2.
  EXPECT_EQ(entries[1]->output, entries[2]->output);

  ::Engine::Object context;
  logger.Log("with", 3, Severity::Info, &context);
  auto lines = first->Lines();
  ASSERT_EQ(lines.size(), 2u);  // one per entry, both on the shared output
  EXPECT_TRUE(lines[0].withContext);
  EXPECT_EQ(lines[0].priority, 3u);
}

TEST(LoggerTest, BuiltInOutputStepsAsideAndReturns) {
  ConsoleRecorder console;
  Logger logger;
  // Kept to show later that the same entry comes back, not a new one like it.
  auto builtIn = logger.DefaultOutputConfiguration();
  auto replacing = std::make_shared<TestConfig>(std::nullopt, Severity::Error, true);
  auto extra = std::make_shared<TestConfig>(std::nullopt, kEverySeverity, false, "Tests.Other");

  logger.AddConfig(extra);
  EXPECT_EQ(logger.DefaultOutputConfiguration(), builtIn);
  logger.AddConfig(replacing);
  // `extra` and `replacing` remain; the built-in entry has left the list.
  EXPECT_EQ(logger.OutputConfigurations().size(), 2u);
  EXPECT_EQ(logger.DefaultOutputConfiguration()->config, replacing);
  // `extra` accepts warnings, yet the answer is no: without a configuration argument the question
  // is put to the default one, now `replacing`, which takes errors.
  EXPECT_FALSE(logger.CanDisplayLog(Severity::Warning));
  // This configuration is not added to the logger. Its filter can be asked about all the same, and
  // asking creates no output.
  auto asked = std::make_shared<TestConfig>(std::nullopt, Severity::Info, false, "Tests.Asked");
  EXPECT_TRUE(logger.CanDisplayLog(std::static_pointer_cast<const Config::ILoggerOutputConfig>(asked), Severity::Info));
  EXPECT_FALSE(logger.CanDisplayLog(std::static_pointer_cast<const Config::ILoggerOutputConfig>(asked), 9, Severity::Error));
  EXPECT_TRUE(asked->created.empty());

  logger.RemoveConfig(replacing);
  EXPECT_EQ(logger.OutputConfigurations().size(), 2u);
  // The built-in entry returns at the end of the list, behind `extra`, not to its old first place.
  EXPECT_EQ(logger.OutputConfigurations().back(), builtIn);
  EXPECT_EQ(logger.DefaultOutputConfiguration(), builtIn);
  logger.RemoveConfig(replacing);  // already gone: nothing happens
  EXPECT_EQ(logger.OutputConfigurations().size(), 2u);
}

TEST(LoggerTest, LogsSafelyFromThreadsWhileConfigurationsChange) {
  ConsoleRecorder console;
  Logger logger;
  auto config = std::make_shared<TestConfig>(std::vector<CategoryConfig>{{"Game", kEverySeverity, 0}},
                                             kEverySeverity, true);
  logger.AddConfig(config);
  // Every writer logs its whole share: on a busy machine the changes below may finish before a
  // writer thread gets going, and the kept configuration must still see lines.
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        // The caller falls under the "Game" rule of the lasting configuration, which accepts every
        // severity, so these lines are meant to reach its recorder whatever the other
        // configuration does.
        logger.Log("w", 0, Severity::Warning, nullptr, CallSite(std::string_view("void Game::A::B()")));
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    // Every second round also asks for the built-in output to be disabled, so configurations are
    // added and removed both with and without that request while the writers run.
    auto changing = std::make_shared<TestConfig>(std::vector<CategoryConfig>{{"Game.A", Severity::Error, 0}},
                                                 Severity::All, i % 2 == 0, "Tests.Changing");
    logger.AddConfig(changing);
    logger.RemoveConfig(changing);
  }
  // The threads use the local logger and configuration by reference, so they must be joined before
  // these go away, and before the results are read.
  for (auto& writer : writers) writer.join();
  EXPECT_FALSE(config->Lines().empty());
  // The lasting configuration still disables the built-in output, so removing the changing one
  // must not bring it back.
  EXPECT_EQ(logger.OutputConfigurations().size(), 1u);
}

// Returns the same configuration from each Load and exposes its event, so a test can play the part
// of a remote change by raising it.
class TestLoader final : public ILoggerOutputConfigLoader {
 public:
  TestLoader(ConfigPointer config, bool autogenerate) : config_(std::move(config)), autogenerate_(autogenerate) {}
  ConfigChangedEvent& LoggerOutputConfigChangedFrom() override { return changed_; }
  bool AutogenerateCategories() const override { return autogenerate_; }
  ConfigPointer Load() override { return config_; }

 private:
  ConfigPointer config_;
  bool autogenerate_;
  ConfigChangedEvent changed_;
};

TEST(LoggerTest, RegisteredLoadersConfigureTheLoggerWhenItIsMade) {
  ConsoleRecorder console;
  auto config = std::make_shared<TestConfig>(std::nullopt, Severity::Error, true);
  // A plain pointer to a loader the logger owns; use it only while `logger` is alive.
  TestLoader* made = nullptr;
  // The factory captures locals by reference and sits in a shared list, so it has to be cleared
  // before this test returns.
  LoggerOutputInitializer::RegisterLoaderType([&] {
    auto loader = std::make_unique<TestLoader>(config, false);
    made = loader.get();
    return loader;
  });
  // A loader type that throws must not stop the logger from being built or undo what the first
  // loader configured.
  LoggerOutputInitializer::RegisterLoaderType([]() -> std::unique_ptr<ILoggerOutputConfigLoader> {
    throw std::runtime_error("broken loader");
  });
  Logger logger;
  LoggerOutputInitializer::ClearLoaderTypes();

  ASSERT_NE(made, nullptr);
  EXPECT_EQ(logger.DefaultOutputConfiguration()->config, config);
  EXPECT_FALSE(logger.AutogenerateCategories());

  // A remote change re-reads the same configuration: still one entry for it.
  made->LoggerOutputConfigChangedFrom().Raise(config, config);
  EXPECT_EQ(logger.OutputConfigurations().size(), 1u);
  EXPECT_EQ(logger.DefaultOutputConfiguration()->config, config);
}

TEST(LoggerOutputTypeTest, TheFrameworksOutputsAreKnownByFullName) {
  auto engine = LoggerOutputType::Named("Velmora.FilteredLogger.Output.EngineConsoleOutput");
  auto console = LoggerOutputType::Named("Velmora.FilteredLogger.Output.ConsoleOutput");
  ASSERT_TRUE(engine && console);
  // Runs the factory found under the name and checks the class of what it makes, not just that the
  // name is known.
  EXPECT_NE(dynamic_cast<Output::EngineConsoleOutput*>(engine->create().get()), nullptr);
  EXPECT_NE(dynamic_cast<Output::ConsoleOutput*>(console->create().get()), nullptr);
  // The lookup wants the full dotted name; the class name alone is not enough.
  EXPECT_FALSE(LoggerOutputType::Named("ConsoleOutput").has_value());
}

TEST(ConsoleOutputTest, WritesOneLinePerMessage) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // The output writes to the stream it is given; here the test opened that stream and closes it
  // itself.
  Output::ConsoleOutput output(file);
  output.Log("first", 0, Severity::Info);
  output.Log("second", 0, Severity::Error, nullptr);
  // A line marked Severity::All writes nothing, which is why "none" is absent from the expected
  // text.
  output.Log("none", 0, Severity::All);
  // A C stream needs a repositioning call between writing and reading; this also goes back to the
  // first byte.
  std::rewind(file);
  char buffer[64] = {};
  // Reads at most 63 bytes, and the string is built from the returned count: 6 for "first" with
  // its line end and 7 for "second", 13 in all.
  std::size_t read = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  EXPECT_EQ(std::string(buffer, read), "first\nsecond\n");
}

}  // namespace
}  // namespace Velmora::FilteredLogger

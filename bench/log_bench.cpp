// What a log call costs when no output takes it (it should be a mask test, with no formatting and
// no call-site lookup), next to one that is formatted and written.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/core/log/logger.h"
#include "framework/core/utility/format.h"

namespace {

using namespace Velmora::FilteredLogger;

// Touches the message pointer so that the finished text counts as used, and does no input or
// output, so an accepted call is timed without the cost of a real destination.
class NullOutput final : public Output::ILoggerOutput {
 public:
  void Log(std::string_view message, std::uint32_t, Severity, const ::Engine::Object*) override {
    benchmark::DoNotOptimize(message.data());
  }
  void Log(std::string_view message, std::uint32_t, Severity) override { benchmark::DoNotOptimize(message.data()); }
};

class ReleaseLike final : public Config::ILoggerOutputConfig {
 public:
  std::optional<std::vector<Config::CategoryConfig>> Categories() const override {
    return std::vector<Config::CategoryConfig>{{"Game.Car", kEverySeverity, 0}, {"Game", Severity::Error, 0}};
  }
  // Info is missing from this mask while Warning is in it. That is the difference between the two
  // logging benchmarks below, whose calls are otherwise the same.
  Severity TypeFilter() const override { return Severity::Warning | Severity::Error; }
  LoggerOutputType OutputProviderType() const override {
    return {"Bench.NullOutput", [] { return std::make_shared<NullOutput>(); }};
  }
  bool DisableBuiltInOutput() const override { return true; }
  std::string TypeName() const override { return "Bench.ReleaseLike"; }
};

// Both logging benchmarks share this logger, so the configuration is added once and outside their
// loops. It is not deleted, so no destructor runs for it at exit.
Logger& BenchLogger() {
  static Logger* logger = [] {
    auto* made = new Logger();
    made->AddConfig(std::make_shared<ReleaseLike>());
    return made;
  }();
  return *logger;
}

// Built once at start-up, so making the call site is not part of any timed call.
const CallSite kCaller(std::string_view("void Game::Car::CarFacade::Drive(int)"));

void FilteredInfoFormat(benchmark::State& state) {
  Logger& logger = BenchLogger();
  // The arguments are packed anew in every iteration, so a filtered call still pays for that.
  for (auto _ : state) logger.LogFormat(MessageArgs("speed {0:F2} gear {1} rpm {2}", 12.5, 3, 4200), 0, Severity::Info, nullptr, kCaller);
}
BENCHMARK(FilteredInfoFormat);

void AcceptedWarningFormat(benchmark::State& state) {
  Logger& logger = BenchLogger();
  for (auto _ : state) {
    logger.LogFormat(MessageArgs("speed {0:F2} gear {1} rpm {2}", 12.5, 3, 4200), 0, Severity::Warning, nullptr, kCaller);
  }
}
BENCHMARK(AcceptedWarningFormat);

void FormatThreeArguments(benchmark::State& state) {
  // Formatting alone with no logger involved, using a different pattern from the calls above.
  for (auto _ : state) benchmark::DoNotOptimize(Velmora::Utility::Format("{0:N0} / {1:F2} / {2}", 1234567, 3.14159, "x"));
}
BENCHMARK(FormatThreeArguments);

}  // namespace

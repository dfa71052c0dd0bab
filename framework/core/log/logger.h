#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/log/call_site.h"
#include "framework/core/log/category_config.h"
#include "framework/core/log/logger_output.h"
#include "framework/core/log/logger_output_config.h"
#include "framework/core/log/logger_output_initializer.h"
#include "framework/core/log/message_args.h"
#include "framework/core/log/severity.h"

namespace Velmora::FilteredLogger {

// Passes each message to every output whose filter accepts it: the output's severity mask, then the
// deepest category rule matching the caller's dotted path. Messages are written as given.
//
// Safe to call from any thread while configurations are added or removed: the outputs and their
// rules are an immutable list, replaced whole on each change, and every message reads one list.
class Logger {
 public:
  static constexpr std::uint32_t DefaultPriority = 0;
  using MessageBuilder = std::function<std::string()>;
  using ConfigPointer = std::shared_ptr<const Config::ILoggerOutputConfig>;

  // One active output.
  struct OutputConfiguration {
    ConfigPointer config;
    std::shared_ptr<Output::ILoggerOutput> output;
    std::vector<Config::CategoryConfig> sortedCategories;
    Severity typeFilter = kEverySeverity;
  };

  Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void Log(std::string_view message, std::uint32_t priority, Severity severity, const ::Engine::Object* context = nullptr,
           CallSite site = {});
  // The builder runs only for an output that accepts the message, once for each.
  void Log(const MessageBuilder& builder, std::uint32_t priority, Severity severity,
           const ::Engine::Object* context = nullptr, CallSite site = {});
  // Formatted only for an output that accepts the message, once for each.
  void LogFormat(const MessageArgs& message, std::uint32_t priority, Severity severity,
                 const ::Engine::Object* context = nullptr, CallSite site = {});

  // Whether the default output (or one set up from `config`) would take a message of this kind;
  // without a caller, only the severity mask decides.
  bool CanDisplayLog(Severity severity) const;
  bool CanDisplayLog(std::uint32_t priority, Severity severity) const;
  bool CanDisplayLog(const ConfigPointer& config, Severity severity) const;
  bool CanDisplayLog(const ConfigPointer& config, std::uint32_t priority, Severity severity) const;

  void AddConfig(ConfigPointer config);
  void RemoveConfig(const ConfigPointer& config);

  std::shared_ptr<const OutputConfiguration> DefaultOutputConfiguration() const;
  // The active outputs in delivery order.
  std::vector<std::shared_ptr<const OutputConfiguration>> OutputConfigurations() const;

  bool AutogenerateCategories() const { return autogenerateCategories_.load(); }
  void SetAutogenerateCategories(bool value) { autogenerateCategories_.store(value); }

  LoggerOutputInitializer& Initializer() { return initializer_; }

 private:
  using Entry = std::shared_ptr<const OutputConfiguration>;
  struct State {
    std::vector<Entry> entries;
    Entry builtIn;
    Entry defaultEntry;
  };
  class CallCategories;

  template <typename Produce>
  void Deliver(std::uint32_t priority, Severity severity, const ::Engine::Object* context, CallSite site,
               Produce&& produce);
  bool Accepts(const OutputConfiguration* entry, Severity severity, std::uint32_t priority,
               CallCategories& categories) const;
  Entry Process(const ConfigPointer& config, const std::vector<Entry>& existing, std::vector<std::string>& warnings,
                bool makeOutput = true) const;
  static void ChooseDefault(State& state);
  std::shared_ptr<const State> Snapshot() const;
  void Publish(std::shared_ptr<const State> state);
  void Warn(const std::string& message);

  std::atomic<bool> autogenerateCategories_{true};
  std::mutex writeMutex_;  // serialises changes; readers never take it
  std::atomic<std::shared_ptr<const State>> state_;
  LoggerOutputInitializer initializer_;
};

}  // namespace Velmora::FilteredLogger

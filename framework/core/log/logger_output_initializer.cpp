/*
 * Keeps one process-wide list of loader factories and turns it into configurations for a logger.
 * Run copies the list, makes each loader and passes it to AddLoader, which listens for changes,
 * loads, and adds the result to the logger. A later change event swaps the old configuration for
 * the new one.
 */
#include "framework/core/log/logger_output_initializer.h"

#include <exception>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/console.h"
#include "framework/core/log/logger.h"

namespace Velmora::FilteredLogger {

namespace {
struct Registry {
  std::mutex mutex;
  std::vector<LoggerOutputInitializer::LoaderFactory> factories;
  // Only keyed registrations are recorded here; a factory registered without a key can be added
  // twice.
  std::set<std::string, std::less<>> keys;
};
Registry& Factories() {
  static Registry registry;
  return registry;
}

// The logger cannot log its own failure to set itself up; the engine console always works.
void ReportLoaderFailure(std::exception_ptr failure) { ::Engine::Console::LogException(failure); }
}  // namespace

void LoggerOutputInitializer::RegisterLoaderType(LoaderFactory factory) {
  std::lock_guard lock(Factories().mutex);
  Factories().factories.push_back(std::move(factory));
}

void LoggerOutputInitializer::RegisterLoaderType(std::string_view key, LoaderFactory factory) {
  std::lock_guard lock(Factories().mutex);
  if (!Factories().keys.emplace(key).second) return;
  Factories().factories.push_back(std::move(factory));
}

void LoggerOutputInitializer::ClearLoaderTypes() {
  std::lock_guard lock(Factories().mutex);
  Factories().factories.clear();
  // The keys go with the factories, or registering again under a known key would be ignored.
  Factories().keys.clear();
}

LoggerOutputInitializer::LoggerOutputInitializer(Logger& logger) : logger_(logger) {}

void LoggerOutputInitializer::Run() {
  // The copy lets factories run without the lock held, so one that registers another type does not
  // deadlock; that new type is not part of this run.
  std::vector<LoaderFactory> factories;
  {
    std::lock_guard lock(Factories().mutex);
    factories = Factories().factories;
  }
  for (const auto& factory : factories) {
    std::unique_ptr<ILoggerOutputConfigLoader> loader;
    try {
      loader = factory();
    } catch (...) {
      ReportLoaderFailure(std::current_exception());
      continue;
    }
    if (loader) AddLoader(std::move(loader));
  }
  // With no factories AddLoader does not run, so the flag is set here.
  UpdateAutogenerateCategories();
}

void LoggerOutputInitializer::AddLoader(std::unique_ptr<ILoggerOutputConfigLoader> loader) {
  auto entry = std::make_unique<Entry>();
  entry->loader = std::move(loader);
  // Connected before Load, so a change raised during loading is heard.
  entry->connection = entry->loader->LoggerOutputConfigChangedFrom().Connect(
      [this](ILoggerOutputConfigLoader::ConfigPointer next, ILoggerOutputConfigLoader::ConfigPointer previous) {
        OnConfigChanged(std::move(next), std::move(previous));
      });
  try {
    if (auto config = entry->loader->Load()) {
      entry->gaveConfig = true;
      logger_.AddConfig(std::move(config));
    }
  } catch (...) {
    ReportLoaderFailure(std::current_exception());
  }
  // Kept even if Load threw or gave null, so its later changes still arrive.
  loaders_.push_back(std::move(entry));
  UpdateAutogenerateCategories();
}

void LoggerOutputInitializer::OnConfigChanged(ILoggerOutputConfigLoader::ConfigPointer next,
                                              ILoggerOutputConfigLoader::ConfigPointer previous) {
  // Removal comes first because both pointers may be the same object: the logger refuses one it
  // already holds, so adding first would end with neither.
  if (previous) logger_.RemoveConfig(previous);
  if (next) logger_.AddConfig(std::move(next));
  UpdateAutogenerateCategories();
}

void LoggerOutputInitializer::UpdateAutogenerateCategories() {
  if (loaders_.empty()) {
    logger_.SetAutogenerateCategories(true);
    return;
  }
  // One willing loader is enough: if two gave configurations and answer false and true, the result
  // is true. If none gave one, it is false.
  bool any = false;
  for (const auto& entry : loaders_) {
    if (entry->gaveConfig && entry->loader->AutogenerateCategories()) any = true;
  }
  logger_.SetAutogenerateCategories(any);
}

}  // namespace Velmora::FilteredLogger

#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "framework/core/log/logger_output_config_loader.h"

namespace Velmora::FilteredLogger {

class Logger;

// Finds the logger its configurations. There is no scan of loaded modules: a module that has a
// loader registers a factory for it (RegisterLoaderType) before the first message, and the logger
// makes one of each when it is made. A loader added after that joins at once.
class LoggerOutputInitializer {
 public:
  using LoaderFactory = std::function<std::unique_ptr<ILoggerOutputConfigLoader>()>;

  static void RegisterLoaderType(LoaderFactory factory);
  // Registers the factory unless one was already registered under the key.
  static void RegisterLoaderType(std::string_view key, LoaderFactory factory);
  // Forgets the registered factories; for tests.
  static void ClearLoaderTypes();

  explicit LoggerOutputInitializer(Logger& logger);
  LoggerOutputInitializer(const LoggerOutputInitializer&) = delete;
  LoggerOutputInitializer& operator=(const LoggerOutputInitializer&) = delete;

  // Makes a loader of every registered type, adds what each loads and sets the logger's automatic
  // categories. A factory or loader that throws is logged and skipped.
  void Run();
  void AddLoader(std::unique_ptr<ILoggerOutputConfigLoader> loader);

  // The first loader of type T, or null.
  template <typename T>
  T* FindLoader() const {
    for (const auto& entry : loaders_) {
      if (auto* loader = dynamic_cast<T*>(entry->loader.get())) return loader;
    }
    return nullptr;
  }

 private:
  void Load(ILoggerOutputConfigLoader& loader);
  void OnConfigChanged(ILoggerOutputConfigLoader::ConfigPointer next, ILoggerOutputConfigLoader::ConfigPointer previous);
  void UpdateAutogenerateCategories();

  struct Entry {
    std::unique_ptr<ILoggerOutputConfigLoader> loader;
    bool gaveConfig = false;
    ::Engine::Connection connection;
  };
  Logger& logger_;
  std::vector<std::unique_ptr<Entry>> loaders_;
};

}  // namespace Velmora::FilteredLogger

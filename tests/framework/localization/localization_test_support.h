/*
 * Gives localization tests a temporary resources folder, a configuration parsed from JSON, a
 * captured log and a running service. A test calls LoadNode or LoadConfig, writes the
 * bidirectional tables if it needs them, and then calls Start, which reads both; results are
 * checked on the service and in logs_. The constructor and destructor also set and clear
 * process-wide state, so that one test does not affect the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/app_paths.h"
#include "framework/core/config/config.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/metadata/system_locale_provider.h"
#include "framework/core/serialization/json/json.h"
#include "framework/framework_modules.h"
#include "framework/localization/bidi_text.h"
#include "framework/localization/i_language_change_observer.h"
#include "framework/localization/localization_service.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora::Testing {

// Counts what the service tells it, and can be made to fail while being told of a switch.
class RecordingObserver : public Localization::ILanguageChangeObserver {
 public:
  void OnRegisteredToLanguageChanges() override { ++registered; }
  void OnUnregisteredFromLanguageChanges() override { ++unregistered; }
  void OnLanguageChanged(const std::shared_ptr<Localization::ILanguage>& language) override {
    ++changes;
    lastLanguage = language ? language->Name() : "";
    // The counters are updated first, so a call that fails is still counted.
    if (failOnChange) throw std::runtime_error("observer failed");
  }
  void OnLanguageChanged(const std::string&) override { ++namedChanges; }

  int registered = 0;
  int unregistered = 0;
  int changes = 0;
  int namedChanges = 0;
  bool failOnChange = false;
  std::string lastLanguage;
};

// A service over a configuration given as JSON text, a device language chosen by the test and a
// fresh resources folder; the bidirectional tables are written there only when a test asks.
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    RegisterFrameworkModules();
    // The process id keeps parallel runs apart. A parameterized test has a slash in its name,
    // which makes root_ a nested path, so the folders are made with create_directories.
    root_ = std::filesystem::temp_directory_path() /
            ("localization-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Localization");
    Engine::AppPaths::SetResourcesDirectory(root_);
    Exceptions::Initialize(nullptr);
    Metadata::SystemLocaleProvider::Reset();
  }
  ~LocalizationTest() override {
    // The mappings are static and outlive the service, and a later test may expect them to be
    // empty.
    Localization::BidiText::SetDecompositionMapping({});
    Localization::BidiText::SetCompositionMapping({});
    Exceptions::Deinitialize();
    Metadata::SystemLocaleProvider::Reset();
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    std::filesystem::remove_all(root_);
  }

  static std::string ShippedFile(const std::string& relative) {
    return std::string(ROPE_DUEL_SOURCE_DIR) + "/resources/" + relative;
  }
  static std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The temporary stream closes at the end of the statement, so the file is complete before Start
  // reads it.
  void WriteBidiTables(const std::string& json) { std::ofstream(root_ / "Localization" / "BidiTables.json") << json; }
  void UseShippedBidiTables() { WriteBidiTables(ReadFile(ShippedFile("Localization/BidiTables.json"))); }

  void LoadConfig(const std::string& json) {
    config_ = std::make_shared<Config>(*Serialization::Json::Json::GetPropertyTreeFromJson(json));
  }
  // The "localization" node alone.
  void LoadNode(const std::string& nodeJson) { LoadConfig("{\"localization\":" + nodeJson + "}"); }

  std::unique_ptr<Localization::LocalizationService> Start(const std::string& deviceLanguage = "English") {
    // The provider owns a share of the configuration through this copy and does not refer to the
    // fixture. A later LoadNode therefore leaves a running service alone, while an Update on the
    // same Config object reaches it.
    auto config = config_;
    auto service = std::make_unique<Localization::LocalizationService>(
        [config] { return config; }, [deviceLanguage] { return Localization::SystemLanguage{deviceLanguage}; });
    bool succeeded = false;
    service->InitializationSucceeded() += [&succeeded] { succeeded = true; };
    service->Initialize();
    // ASSERT macros return without a value and cannot be used in a function that returns the
    // service.
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(service->IsInitialized());
    return service;
  }

  std::string ActiveName(const Localization::LocalizationService& service) const {
    return service.ActiveLanguage() ? service.ActiveLanguage()->Name() : "<none>";
  }
  std::vector<std::string> InfoLines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const auto& entry : logs_.Entries()) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      if (entry.kind == Engine::LogKind::Info && entry.message.rfind(prefix, 0) == 0) lines.push_back(entry.message);
    }
    return lines;
  }

  std::filesystem::path root_;
  std::shared_ptr<Config> config_;
  LogCapture logs_;
};

}  // namespace Velmora::Testing

/*
 * Puts a JSON configuration and a device locale into process-wide state for one test and clears
 * that state around it. A test calls LoadConfig or SetDeviceLocale first and then reads through
 * the static functions.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/build_info/build_info.h"
#include "framework/core/config/config.h"
#include "framework/core/core_module.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/metadata/config_source.h"
#include "framework/core/metadata/metadata_module.h"
#include "framework/core/metadata/system_locale_provider.h"
#include "framework/core/serialization/json/json.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora::Testing {

inline const ModuleRegistration kMetadataTestModules[] = {
    {kCoreModuleName, &RegisterCoreModule},
    {kMetadataModuleName, &RegisterMetadataModule},
};

// Registered types, a configuration loaded from JSON and handed to the metadata pieces, and the
// process-wide locale and build information put back afterwards.
class MetadataTest : public ::testing::Test {
 protected:
  MetadataTest() {
    TypeRegistry::Global().RegisterModules(kMetadataTestModules);
    Metadata::SystemLocaleProvider::Reset();
    BuildInfo::Reset();
  }
  ~MetadataTest() override {
    // The source is detached here because config_ is destroyed right after this body, which would
    // leave the global pointer dangling.
    Metadata::SetConfigSource(nullptr);
    Metadata::SystemLocaleProvider::Reset();
    BuildInfo::Reset();
    Exceptions::Deinitialize();
  }

  void LoadConfig(const char* json) {
    // The text must be valid JSON, since the parse result is dereferenced at once. config_ keeps
    // ownership and the metadata side gets a raw pointer.
    config_ = std::make_unique<Config>(*Serialization::Json::Json::GetPropertyTreeFromJson(json));
    Metadata::SetConfigSource(config_.get());
  }
  static void SetDeviceLocale(const char* language, const char* country) {
    Metadata::LocaleEnvironment environment;
    environment.defaultLocale = Metadata::DeviceLocale{language, country};
    Metadata::SystemLocaleProvider::Initialize(environment);
  }

  LogCapture log_;
  std::unique_ptr<Config> config_;
};

}  // namespace Velmora::Testing

#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

#include "framework/core/services/core_service.h"

namespace Velmora::Firebase {

// Crash reports: custom keys, messages, exceptions.
// Identifies the module service that implements it.
class IFirebaseCrashlyticsService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.IFirebaseCrashlyticsService";
  static constexpr bool kFailCoreInitialization = true;

  virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
  virtual void SetCustomKey(std::string_view key, std::int32_t value) = 0;
  virtual void SetCustomKey(std::string_view key, float value) = 0;
  virtual void SetCustomKey(std::string_view key, bool value) = 0;
  // A text literal would otherwise take the bool form: a pointer converts to bool before string_view.
  void SetCustomKey(std::string_view key, const char* value) { SetCustomKey(key, std::string_view(value)); }
  virtual void LogMessage(std::string_view message) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void LogException(const std::exception& exception) = 0;
  virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace Velmora::Firebase

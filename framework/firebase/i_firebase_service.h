#pragma once

#include <string>
#include <string_view>

#include "framework/core/services/core_service.h"
#include "framework/firebase/analytics_parameters.h"

namespace Velmora::Firebase {

// Analytics events and user properties.
// Identifies the module service that implements it.
class IFirebaseService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.IFirebaseService";
  static constexpr bool kFailCoreInitialization = true;

  virtual void LogEvent(std::string_view eventName) = 0;
  virtual void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) = 0;
  // At most once per installation: the mark is kept in the preference store.
  virtual void LogEventOnce(std::string_view eventName) = 0;
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetUserPropertyString(std::string_view name, std::string_view value) = 0;
  // Empty until the analytics plug-in answered.
  virtual std::string AppInstanceId() const = 0;
  virtual void SetAppInstanceId(std::string value) = 0;
};

}  // namespace Velmora::Firebase

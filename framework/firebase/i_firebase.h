#pragma once

#include "framework/firebase/i_firebase_service.h"

namespace Velmora::Firebase {

// The platform side of analytics, behind FirebaseService. Its Initialize may run twice (early from
// the remote-configuration handler, then from the service); the second call does nothing.
class IFirebase {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.IFirebase";

  virtual ~IFirebase() = default;
  virtual void LogEvent(std::string_view eventName) = 0;
  virtual void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) = 0;
  virtual void LogEventOnce(std::string_view eventName) = 0;
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetUserPropertyString(std::string_view name, std::string_view value) = 0;
  virtual std::string AppInstanceId() const = 0;
  virtual void SetAppInstanceId(std::string value) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
};

}  // namespace Velmora::Firebase

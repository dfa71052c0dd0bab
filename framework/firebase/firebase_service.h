/*
 * Offers the analytics bridge as a framework service, taking the bridge in the constructor and
 * forwarding each interface call to it. The service keeps no analytics state of its own, so
 * consent, user id and instance id live behind the bridge.
 */
#pragma once

#include <memory>

#include "framework/firebase/i_firebase.h"
#include "framework/firebase/i_firebase_service.h"

namespace Velmora::Firebase {

// The framework's analytics service: every call goes to the process's analytics bridge unchanged.
class FirebaseService final : public ::Velmora::CoreService, public IFirebaseService {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.FirebaseService";

  FirebaseService();

  void LogEvent(std::string_view eventName) override { firebase_->LogEvent(eventName); }
  void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) override {
    firebase_->LogEvent(eventName, parameters);
  }
  // The once-per-installation rule is not checked here; the bridge has to keep the mark.
  void LogEventOnce(std::string_view eventName) override { firebase_->LogEventOnce(eventName); }
  void SetConsent(bool hasConsent) override { firebase_->SetConsent(hasConsent); }
  void SetUserId(std::string_view userId) override { firebase_->SetUserId(userId); }
  void SetUserPropertyString(std::string_view name, std::string_view value) override {
    firebase_->SetUserPropertyString(name, value);
  }
  std::string AppInstanceId() const override { return firebase_->AppInstanceId(); }
  void SetAppInstanceId(std::string value) override { firebase_->SetAppInstanceId(std::move(value)); }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  // Shared ownership: the wrapper and the remote-configuration handler can refer to the same
  // bridge, so it may outlive this service.
  std::shared_ptr<IFirebase> firebase_;
};

}  // namespace Velmora::Firebase

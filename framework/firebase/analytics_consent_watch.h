#pragma once

#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "framework/privacy/consent_type.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {
class IConsentService;
}

namespace Velmora::Firebase {

// Passes the player's Analytics answer to a plug-in switch: the answer known now, then every later
// change, until Stop (or destruction). Unknown passes nothing, so the plug-in keeps its own default
// until the player answers. Without a consent service nothing is ever passed.
class AnalyticsConsentWatch {
 public:
  using Switch = std::function<void(bool granted)>;

  AnalyticsConsentWatch() = default;
  AnalyticsConsentWatch(const AnalyticsConsentWatch&) = delete;
  AnalyticsConsentWatch& operator=(const AnalyticsConsentWatch&) = delete;

  // Looks the consent service up through Core. A second Start replaces the first.
  void Start(Switch onAnswer);
  void Start(const std::shared_ptr<Privacy::IConsentService>& consent, Switch onAnswer);
  void Stop();
  bool IsWatching() const { return subscription_.Connected(); }

 private:
  void Pass(Privacy::ConsentStatus status) const;
  void OnConsentStatusChanged(Privacy::ConsentType kind, Privacy::ConsentStatus status) const;

  Switch onAnswer_;
  // Holding the service keeps the event alive for as long as the subscription on it.
  std::shared_ptr<Privacy::IConsentService> consent_;
  ::Engine::Connection subscription_;
};

}  // namespace Velmora::Firebase

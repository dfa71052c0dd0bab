#pragma once

#include "engine/core/event.h"

namespace Velmora::CrossPromo {

// One served promotional ad, made for one request by CrossPromoService::GetAd and used once: a
// hidden or destroyed ad refuses to show again. Its events come from the thread its plug-in answers
// on, not necessarily the main thread; subscribing is safe from any thread.
class IAd {
 public:
  virtual ~IAd() = default;

  virtual ::Engine::LockedEvent<>& Shown() = 0;
  virtual ::Engine::LockedEvent<>& Hidden() = 0;
  virtual ::Engine::LockedEvent<>& ShowFailed() = 0;
  virtual ::Engine::LockedEvent<>& Clicked() = 0;

  virtual void Show() = 0;
  // Offers the click to the service's click targets.
  virtual void Click() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  // Reports the impression (at most once for the web-view units).
  virtual void Impress() = 0;
};

}  // namespace Velmora::CrossPromo

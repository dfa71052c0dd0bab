#pragma once

#include "engine/core/event.h"
#include "framework/crosspromo/i_ad.h"

namespace Velmora::CrossPromo {

// The rewarded promotional ad: hidden with or without its reward. The web-view unit implements it.
class Rewarded : public IAd {
 public:
  // Whether the reward was earned; false until the ad is closed.
  virtual bool GrantReward() const = 0;
  // Raised with GrantReward when the ad closes, before Hidden.
  virtual ::Engine::LockedEvent<bool>& HiddenWithResult() = 0;
  virtual void HideWithResult(bool grantReward) = 0;
};

}  // namespace Velmora::CrossPromo

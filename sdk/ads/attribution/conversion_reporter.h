#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/clock.h"
#include "engine/core/event.h"

namespace Tallwick::Zestplay {

// Turns the lifetime ad revenue into conversion values for the store's install attribution. That
// attribution does not exist on this platform, so the reporter stays disabled and reports nothing.
class ConversionReporter {
 public:
  // The reporter made last; its constructor registers it.
  static ConversionReporter* Instance();
  // Never raised while disabled.
  static inline ::Engine::LockedEvent<std::int32_t> ConversionValueUpdate;

  ConversionReporter();
  virtual ~ConversionReporter();
  ConversionReporter(const ConversionReporter&) = delete;
  ConversionReporter& operator=(const ConversionReporter&) = delete;

  virtual void UpdateConversionValue(float lifetimeRevenue);

  bool enabled = false;
  std::optional<::Engine::Clock::WallTime> firstStartDate;
};

// The reporter of mid-core games, which report no conversion values at all.
class MidCoreConversionReporter : public ConversionReporter {
 public:
  void UpdateConversionValue(float lifetimeRevenue) override;
};

}  // namespace Tallwick::Zestplay

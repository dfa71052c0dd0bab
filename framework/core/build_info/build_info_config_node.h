#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "framework/core/config/config_node.h"

namespace Velmora {

// The build's version, number and date as the configuration node "BuildInfo" holds them.
class BuildInfoConfigNode : public ConfigNode {
 public:
  static constexpr std::string_view kKey = "BuildInfo";
  static constexpr std::string_view kNoInfo = "N/A";
  using DateTimeValue = ::Engine::Clock::CalendarTime;

  std::string Key() const override { return std::string(kKey); }

  // What the build tooling writes: the version and number as given, the date-time in the invariant
  // general form, and "{0} ({1} build:{2} ({3}))" from product name, version, number and date text.
  void UpdateBuildInfo(std::string_view productName, std::string_view buildVersion, std::int32_t buildNumber,
                       std::string_view buildDateText, const DateTimeValue& buildDateTime);

  // dateTimeText read in the invariant culture on first use; empty when it holds no date.
  const std::optional<DateTimeValue>& DateTime();

  // "MM/dd/yyyy HH:mm:ss", the invariant culture's general form.
  static std::string FormatInvariant(const DateTimeValue& time);
  // The general form and its short variants (one-digit fields, no seconds, date only); empty for
  // anything else or a date that does not exist.
  static std::optional<DateTimeValue> ParseInvariant(std::string_view text);

  std::string infoString{kNoInfo};
  std::string version;
  std::int32_t build = 0;
  std::string dateTimeText;

 private:
  std::optional<DateTimeValue> dateTime_;
  bool dateTimeRead_ = false;
};

}  // namespace Velmora

#pragma once

#include <string>
#include <string_view>

#include "framework/firebase/analytics_parameters.h"

namespace Game::Analytics {

// Sends analytics events through the framework's analytics service, looked up on every call: no
// queue and no check of names or values.
class EventSender {
 public:
  using Properties = ::Velmora::Firebase::AnalyticsParameters;

  static constexpr std::string_view kNoServiceMessage =
      "Analytics event sent before the framework started: there is no analytics service yet.";

  // Also writes each event with properties to the console; nothing in the shipped game turns it on.
  static inline bool logEvents = false;

  static void Track(std::string_view eventName);
  static void Track(std::string_view eventName, const Properties& properties);

  // The console line of an event with properties: the name, a blank, then "key=value\n" for each.
  static std::string DescribeEvent(std::string_view eventName, const Properties& properties);
};

}  // namespace Game::Analytics

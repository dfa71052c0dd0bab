#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/behaviour.h"

#include "engine/net/http_result.h"

namespace Engine {
class HttpClient;
}

namespace Tallwick::Zestplay {

// Turns every paid impression into the player's lifetime ad revenue (kept across runs, with
// analytics events at fixed thresholds and social app events per step) and into a persistent queue
// of impression records uploaded one at a time, with retries, to the impression collector.
class AdImpressionTracker : public ::Engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "AdImpressionTracker";
  static constexpr std::string_view ServerVersion = "v1";
  static constexpr int MaxSocialEventFloor = 6;
  static constexpr std::string_view kLifetimeRevenueKey = "QK_LIFETIME_REVENUE";
  static constexpr std::string_view kQueueKey = "MP_IMP_LIST";
  static constexpr std::string_view kCollectorSetting = "sdk.impressionCollector";
  static constexpr std::string_view kSocialTrackingKey = "SOCIAL_TRACKING_IMPRESSION";
  static constexpr std::size_t kMaxQueuedRecords = 1000;
  static constexpr double kMaxRetrySeconds = 3600.0;
  static constexpr double kRequestTimeoutSeconds = 30.0;
  static constexpr std::array<double, 7> revenueFloors = {0.1, 0.2, 0.3, 0.4, 0.5, 1, 2};
  static constexpr std::array<double, 11> socialImpressionFloors = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1};

  static constexpr std::string_view kServerErrorMessage = "AdImpressionTracker :: SendingImpressionData :: Server Error :: ";
  static constexpr std::string_view kOkMessage = "AdImpressionTracker :: SendingImpressionData :: OK";
  static constexpr std::string_view kUnreadableAnswerMessage =
      "AdImpressionTracker :: SendingImpressionData :: Can't Deserialize server response :: ";
  static constexpr std::string_view kUnreadableQueueMessage =
      "AdImpressionTracker :: DeserializeImpressions :: Can't Deserialize impression list :: ";
  static constexpr std::string_view kRefusedMessage = "AdImpressionTracker :: SendingImpressionData :: the collector refused the record (";
  static constexpr std::string_view kQueueFullMessage =
      "AdImpressionTracker :: TrackImpression :: the queue is full; its oldest record is dropped";
  static constexpr std::string_view kUploadsOffMessage =
      "AdImpressionTracker :: no impression collector is set (sdk.impressionCollector): impressions stay queued";
  static constexpr std::string_view kUnreadableRevenueMessage =
      "AdImpressionTracker :: Initialize :: the saved lifetime revenue cannot be read; it starts from 0: ";

  AdImpressionTracker();
  AdImpressionTracker(const AdImpressionTracker& other);
  ~AdImpressionTracker() override;

  void Initialize();
  void TrackImpression(const std::optional<nlohmann::json>& impressionData, const std::string& mediationName,
                       std::optional<double> revenue);

  double LifetimeRevenue() const { return lifetimeRevenue_; }
  const std::vector<nlohmann::json>& Queue() const { return impressionList_; }
  bool IsSending() const { return impressionSending_; }
  float FailCount() const { return failCount_; }

  // "ad_revenue_over_" and the threshold, its decimal point written as "_".
  static std::string RevenueEventName(double floor);
  // The collector's path for the network's records.
  static std::string CollectorPath(std::string_view mediationName);

 private:
  void IncreaseLifetimeRevenue(std::optional<double> revenue);
  void ReportSocialSteps();
  void ReportSocialStep();
  void SaveQueue();
  void LoadQueue();
  void StartSending();
  ::Engine::Routine SendingImpressionData();
  // Sends the head of the queue; false when there is no collector to send to.
  bool SendHead();
  // What the answer makes of the head record: the seconds to wait before it is sent again, or 0
  // once it has left the queue.
  double TakeAnswer(const ::Engine::HttpResult& result);
  std::string RequestBody(nlohmann::json record) const;

  float failCount_ = 0.0f;
  bool impressionSending_ = false;
  std::vector<nlohmann::json> impressionList_;
  int actualFloor_ = 0;
  int actualSocialFloor_ = 0;
  double lifetimeRevenue_ = 0.0;
  std::string mediationName_;
  bool toldUploadsOff_ = false;
  std::unique_ptr<::Engine::HttpClient> http_;
  std::shared_ptr<std::optional<::Engine::HttpResult>> answer_;
  double retryWait_ = 0.0;
};

}  // namespace Tallwick::Zestplay

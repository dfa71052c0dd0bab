/*
 * Adds up lifetime ad revenue, reports the thresholds it passes and uploads impression records
 * from a queue kept in preferences. Initialize has to come first: it restores the total, the
 * social step and the queue, which TrackImpression would otherwise overwrite in storage.
 * TrackImpression then counts the revenue, appends and saves a record, and starts the sending
 * routine if none is running. The routine sends one record at a time from the head; a final answer
 * removes the record, and other failures keep it for a later try.
 */
#include "sdk/ads/impressions/ad_impression_tracker.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/core/bounded_json.h"
#include "engine/core/clock.h"
#include "engine/core/console.h"
#include "engine/net/http_client.h"
#include "engine/routine/condition_waits.h"
#include "engine/storage/prefs.h"
#include "framework/core/core.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "framework/firebase/i_firebase_service.h"
#include "framework/privacy/i_consent_service.h"
#include "platform/ads/attribution_sdk.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/ads/social_sdk.h"
#include "platform/ads/vendor_sdks.h"
#include "sdk/ads/attribution/conversion_reporter.h"
#include "sdk/ads/qksdk.h"
#include "sdk/ads/utils/endpoint.h"
#include "sdk/ads/utils/invariant_number.h"

namespace Tallwick::Zestplay {
namespace {

using ::Velmora::Core;
using ::Velmora::Privacy::ConsentStatus;
using ::Velmora::Privacy::ConsentType;

std::string Lower(std::string_view text) {
  std::string out(text);
  // The inner cast is needed because tolower is undefined for negative char values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string UnixSeconds() {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(::Engine::Clock::Now().time_since_epoch()).count());
}

bool AnalyticsGranted() {
  auto consent = Core::GetService<::Velmora::Privacy::IConsentService>();
  // Without a consent service, analytics counts as not granted.
  return consent && consent->GetConsentStatus(ConsentType::Analytics) == ConsentStatus::Granted;
}

// A 4xx the collector will give again for the same record; 408 and 429 ask to come back later.
bool IsPermanentRefusal(int status) { return status >= 400 && status < 500 && status != 408 && status != 429; }

}  // namespace

AdImpressionTracker::AdImpressionTracker() = default;
// A copy starts with nothing tracked and nothing in flight.
AdImpressionTracker::AdImpressionTracker(const AdImpressionTracker& other) : Behaviour(other) {}
AdImpressionTracker::~AdImpressionTracker() = default;

std::string AdImpressionTracker::RevenueEventName(double floor) {
  std::string text = Utils::FormatReal(floor);
  // A floor formatted as 0.5 gives ad_revenue_over_0_5.
  std::replace(text.begin(), text.end(), '.', '_');
  return "ad_revenue_over_" + text;
}

std::string AdImpressionTracker::CollectorPath(std::string_view mediationName) {
  return "/send-data/" + Lower(mediationName) + "/" + std::string(ServerVersion);
}

void AdImpressionTracker::Initialize() {
  const std::string saved = ::Engine::Prefs::GetString(kLifetimeRevenueKey, "");
  lifetimeRevenue_ = 0.0;
  if (!saved.empty()) {
    if (auto value = Utils::ParseReal(saved)) {
      lifetimeRevenue_ = *value;
    } else {
      ::Engine::Console::Error(std::string(kUnreadableRevenueMessage) + saved);
    }
  }
  actualSocialFloor_ = 0;
  // Resumes at the highest step the saved total has reached, so steps of earlier runs are not
  // reported again. With floors of 0, 10 and 20, say, and 15 saved, the loop breaks at 20 and
  // leaves step 1.
  for (std::size_t i = 0; i < socialImpressionFloors.size(); ++i) {
    if (socialImpressionFloors[i] > lifetimeRevenue_) break;
    actualSocialFloor_ = static_cast<int>(i);
  }
  mediationName_ = ::Platform::Ads::VendorSdks::Mediation().Name();
  // The queue has to be loaded first, since StartSending does nothing when it is empty.
  LoadQueue();
  StartSending();
}

void AdImpressionTracker::TrackImpression(const std::optional<nlohmann::json>& impressionData,
                                          const std::string& mediationName, std::optional<double> revenue) {
  // Without a data object the revenue is not counted either.
  if (!impressionData || !impressionData->is_object()) return;
  IncreaseLifetimeRevenue(revenue);
  ReportSocialSteps();
  nlohmann::json record = *impressionData;
  record["ad_mediation"] = mediationName;
  record["app_id"] = QKSDK::GetLocalParameter("appId");
  // The device identifier is added when the record is sent, and only while analytics is granted.
  record["server_version"] = std::string(ServerVersion);
  record["event_timestamp"] = UnixSeconds();
  // Names the collector path for whatever is sent next, not just for this record.
  mediationName_ = mediationName;
  impressionList_.push_back(std::move(record));
  if (impressionList_.size() > kMaxQueuedRecords) {
    ::Engine::Console::Warning(kQueueFullMessage);
    impressionList_.erase(impressionList_.begin());
  }
  // Saved before sending, so the record survives an exit before the collector answers.
  SaveQueue();
  ::Engine::Prefs::Save();
  StartSending();
}

void AdImpressionTracker::IncreaseLifetimeRevenue(std::optional<double> revenue) {
  if (revenue) lifetimeRevenue_ += *revenue;
  if (auto* reporter = ConversionReporter::Instance()) reporter->UpdateConversionValue(static_cast<float>(lifetimeRevenue_));
  auto analytics = Core::GetService<::Velmora::Firebase::IFirebaseService>();
  // actualFloor_ is the index of the next floor to pass. With floors of 1, 5 and 10, say, a total
  // rising from 0 to 6 reports the first two and leaves the index at 2. The floors must ascend,
  // since the loop stops at the first one not passed, and a total equal to a floor does not pass
  // it.
  for (std::size_t i = static_cast<std::size_t>(actualFloor_); i < revenueFloors.size(); ++i) {
    if (!(lifetimeRevenue_ > revenueFloors[i])) break;
    actualFloor_ = static_cast<int>(i) + 1;
    if (analytics) analytics->LogEventOnce(RevenueEventName(revenueFloors[i]));
  }
  ::Engine::Prefs::SetString(kLifetimeRevenueKey, Utils::FormatReal(lifetimeRevenue_));
}

void AdImpressionTracker::ReportSocialSteps() {
  auto remote = Core::GetService<::Velmora::Firebase::IFirebaseRemoteConfigService>();
  // The step stays where it is until the remote config has loaded; the next impression after that
  // catches up on the steps passed meanwhile.
  if (!remote || !remote->IsRemoteConfigLoaded()) return;
  // Here the index is the last step reported, hence the + 1, and a total equal to a floor does
  // reach it.
  for (std::size_t a = static_cast<std::size_t>(actualSocialFloor_) + 1;
       a < socialImpressionFloors.size() && lifetimeRevenue_ >= socialImpressionFloors[a]; ++a) {
    // Set before the call because ReportSocialStep reads the step from this field.
    actualSocialFloor_ = static_cast<int>(a);
    ReportSocialStep();
  }
}

void AdImpressionTracker::ReportSocialStep() {
  auto& social = ::Platform::Ads::VendorSdks::Social();
  if (actualSocialFloor_ < MaxSocialEventFloor) {
    // Step 3, if below the limit, is logged as ad_revenue_0_30_usd.
    social.LogAppEvent("ad_revenue_0_" + std::to_string(actualSocialFloor_) + "0_usd");
  }
  auto remote = Core::GetService<::Velmora::Firebase::IFirebaseRemoteConfigService>();
  std::string tracking;
  if (remote) {
    const auto& values = remote->RemoteConfig();
    if (auto it = values.find(std::string(kSocialTrackingKey)); it != values.end()) tracking = it->second;
  }
  // Upper case makes the comparison ignore case. A missing service or key leaves the text empty,
  // and no purchase is logged.
  for (char& c : tracking) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (tracking == "TRUE" && social.IsInitialized()) social.LogPurchase(0.1, "USD");
}

void AdImpressionTracker::SaveQueue() {
  // An empty queue removes its key, so the next LoadQueue returns early.
  if (impressionList_.empty()) {
    ::Engine::Prefs::DeleteKey(kQueueKey);
    return;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const auto& record : impressionList_) list.push_back(record);
  ::Engine::Prefs::SetString(kQueueKey, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AdImpressionTracker::LoadQueue() {
  impressionList_.clear();
  if (!::Engine::Prefs::HasKey(kQueueKey)) return;
  std::string problem;
  auto parsed = ::Engine::ParseBoundedJson(::Engine::Prefs::GetString(kQueueKey, ""), problem);
  // The queue is left empty, while the stored text stays until the next SaveQueue.
  if (!parsed || !parsed->is_array()) {
    ::Engine::Console::Error(std::string(kUnreadableQueueMessage) + (problem.empty() ? "not a JSON array" : problem));
    return;
  }
  bool skipped = false;
  for (auto& record : *parsed) {
    if (!record.is_object()) {
      skipped = true;
      continue;
    }
    impressionList_.push_back(std::move(record));
  }
  if (skipped) ::Engine::Console::Error(std::string(kUnreadableQueueMessage) + "entries that are not records are left out");
  if (impressionList_.size() > kMaxQueuedRecords) {
    ::Engine::Console::Warning(kQueueFullMessage);
    // Records are appended at the end, so this drops the oldest: three over the limit removes the
    // first three.
    impressionList_.erase(impressionList_.begin(), impressionList_.end() - static_cast<std::ptrdiff_t>(kMaxQueuedRecords));
  }
}

void AdImpressionTracker::StartSending() {
  // One routine is enough, as it looks at the queue again after each answer and so finds records
  // added meanwhile.
  if (impressionSending_ || impressionList_.empty()) return;
  StartRoutine(SendingImpressionData());
}

// The record comes by value, so the device id enters the request text but not the saved queue, and
// consent is asked anew for each attempt.
std::string AdImpressionTracker::RequestBody(nlohmann::json record) const {
  if (AnalyticsGranted()) {
    auto& attribution = ::Platform::Ads::VendorSdks::Attribution();
    record[Lower(attribution.Name()) + "_id"] = attribution.GetDeviceId();
  }
  // Invalid UTF-8 is replaced, where the default handler would throw.
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool AdImpressionTracker::SendHead() {
  auto collector = Utils::EndpointSetting(kCollectorSetting);
  if (!collector) {
    if (!toldUploadsOff_) ::Engine::Console::Info(kUploadsOffMessage);
    toldUploadsOff_ = true;
    // Ends the sending routine; the records stay queued.
    return false;
  }
  while (!collector->empty() && collector->back() == '/') collector->pop_back();
  // Written anew for each attempt, while event_timestamp keeps the time of the impression.
  impressionList_.front()["request_timestamp"] = UnixSeconds();
  auto request = ::Engine::HttpRequest::Post(*collector + CollectorPath(mediationName_), RequestBody(impressionList_.front()),
                                             "application/json");
  request.timeout = std::chrono::milliseconds(static_cast<long long>(kRequestTimeoutSeconds * 1000));
  if (!http_) http_ = std::make_unique<::Engine::HttpClient>();
  // The callback holds its own share of this slot and not the tracker, so a late answer still has
  // a place to go.
  auto answer = std::make_shared<std::optional<::Engine::HttpResult>>();
  answer_ = answer;
  http_->Send(std::move(request), [answer](const ::Engine::HttpResult& result) { *answer = result; });
  return true;
}

// Returns the seconds to wait before the next try, or 0 when the head record is finished with.
double AdImpressionTracker::TakeAnswer(const ::Engine::HttpResult& result) {
  if (result.Answered() && IsPermanentRefusal(result.statusCode)) {
    ::Engine::Console::Error(std::string(kRefusedMessage) + result.FailureText() + "); the record is dropped");
  } else if (!result.Ok()) {
    failCount_ += 1.0f;
    // The wait is the cube of the failures in a row, 1, 8, then 27 seconds, capped at
    // kMaxRetrySeconds.
    return std::min(static_cast<double>(failCount_) * failCount_ * failCount_, kMaxRetrySeconds);
  } else {
    // A successful status is final whatever the body says: a complaint in it is logged and the
    // record is not sent again.
    std::string problem;
    auto body = ::Engine::ParseBoundedJson(result.body, problem);
    if (!body || !body->is_object()) {
      ::Engine::Console::Error(std::string(kUnreadableAnswerMessage) + (problem.empty() ? "not a JSON object" : problem));
    } else if (auto status = body->find("status"); status == body->end() || *status != "ok") {
      std::string message;
      if (auto it = body->find("message"); it != body->end()) message = it->is_string() ? it->get<std::string>() : it->dump();
      ::Engine::Console::Error(std::string(kServerErrorMessage) + message);
    } else {
      ::Engine::Console::Info(kOkMessage);
    }
  }
  // Reached by accepted and permanently refused records alike, so either one resets the retry
  // delay.
  failCount_ = 0.0f;
  impressionList_.erase(impressionList_.begin());
  SaveQueue();
  return 0.0;
}

// The steps live in plain functions: the routine itself only waits.
::Engine::Routine AdImpressionTracker::SendingImpressionData() {
  impressionSending_ = true;
  // The empty check comes first because SendHead reads the front of the queue.
  while (!impressionList_.empty() && SendHead()) {
    co_await ::Engine::Until([this] { return answer_ && answer_->has_value(); });
    retryWait_ = TakeAnswer(**answer_);
    answer_.reset();
    if (retryWait_ > 0.0) co_await ::Engine::WaitSeconds{retryWait_};
  }
  // From here on StartSending may start a new routine, as the next impression does.
  impressionSending_ = false;
}

}  // namespace Tallwick::Zestplay

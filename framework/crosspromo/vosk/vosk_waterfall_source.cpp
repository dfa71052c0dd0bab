/*
 * Fetches the queues of promoted apps from the server and turns them into waterfall entries for
 * the ad unit controllers. Initialize reads the config and the consent status; the query starts at
 * once, after the identifier has been fetched, or after a later consent change. QueryServiceForAds
 * then starts a routine that posts the request, retries where that may help, and passes a good
 * reply to ProcessQueueResponse, which splits it by ad unit. Work that finishes later compares the
 * generation it started with against generation_, so a restart or shut-down makes it stop without
 * effect.
 */
#include "framework/crosspromo/vosk/vosk_waterfall_source.h"

#include <exception>

#include "engine/core/main_thread.h"
#include "framework/core/core.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/core/loop_host/i_loop_host_service.h"
#include "framework/core/metadata/i_application_metadata_service.h"
#include "framework/core/metadata/system_locale_provider.h"
#include "framework/core/serialization/json/json.h"
#include "framework/core/serialization/json/json_http_content.h"
#include "framework/crosspromo/ad_unit_name.h"
#include "framework/crosspromo/cross_promo_errors.h"
#include "framework/crosspromo/error_text.h"
#include "framework/crosspromo/http_exchange.h"
#include "framework/crosspromo/i_ad_unit_controller.h"
#include "framework/crosspromo/vosk/sign_response.h"
#include "framework/crosspromo/web_address.h"
#include "framework/crosspromo/webview/banner_controller.h"
#include "framework/privacy/i_advertising_id_service.h"
#include "framework/privacy/i_consent_service.h"

namespace Velmora::CrossPromo::Vosk {

namespace {

using Privacy::ConsentStatus;
using Privacy::ConsentType;
using Serialization::Json::Json;
using Serialization::Json::JsonHttpContent;

constexpr const char* kInitializing = "Initializing VOSK waterfall source";
constexpr const char* kNoConsentService =
    "[vosk] Consent Service implementation is not available in project. App might be liable for using IDFA w/o consent.";
constexpr const char* kNoIdService =
    "[vosk] Advertisements service is not available in the project, and the advertising identifier can't be fetched";
constexpr const char* kIdError = "[vosk] There was an error fetching advertising identifier ";
constexpr const char* kIdUnsupported = "[vosk] This platform does not support advertising identifier.";
constexpr const char* kIdException = "[vosk] Error fetching Advertising Identifier. ";
constexpr const char* kNoAppId = "[vosk] App Id is not set in Vosk Config Node. Won't query service for ads.";
constexpr const char* kNoUnits =
    "[vosk] There's no ad unit for which 'Use' is marked as 'true' in the Vosk Config Node. Won't query service for ads.";
constexpr const char* kNoLoopHost = "[vosk] There is no loop host to run the queue request on. Won't query service for ads.";
constexpr const char* kQuerying = "Querying {0} on attempt {1} of {2}";
constexpr const char* kBadRequest = "[vosk] Bad Request. No retry attempts will be made.\nRequest sent:";
constexpr const char* kNoContent = "[vosk] queue request was successful, but no content is available for this app.";
constexpr const char* kRetry =
    "[vosk] Could not fetch data from server on attempt {0} of {1}. Http return code: {2}. Waiting {3} seconds to retry.";
constexpr const char* kGaveUp = "[vosk] Could not fetch queue data after {0} failed attempts.";
constexpr const char* kCommunication = "[vosk] Exception during communication with server.\n";
constexpr const char* kNullBody = "[vosk] Queue response was successful, but the response body is null!";
constexpr const char* kOtherApp = "[vosk] Queue response has a different app id than queried!. Queried: `{0}` Got: `{1}`";
constexpr const char* kEmptyQueue = "[vosk] Response for {0} was successful, but the queue is empty!";
constexpr const char* kNoController = "[vosk] Could not communicate with Ad Controller to set waterfalls data";

// Puts the unit's words in place of the three characters "{0}": "banners" gives "[vosk] Response
// for banners was successful, but the queue is empty!". The template must keep its "{0}", because
// replace throws when find returns no position.
std::string EmptyQueueLine(const char* unitWords) {
  std::string line(kEmptyQueue);
  line.replace(line.find("{0}"), 3, unitWords);
  return line;
}

// Copies the fields that all four element types share. The caller still has to set hostAssetUrl,
// contentAssetsUrl and creationId, which depend on the unit's kind of assets.
template <typename Element>
WaterfallEntry CommonEntry(const Element& element) {
  WaterfallEntry entry;
  entry.internalId = element.appId;
  entry.targetPlacement = VoskWaterfallSource::kPlacement;
  entry.impressionUrl = element.impressionUrl;
  entry.clickUrl = element.clickUrl;
  entry.displayName = element.appName;
  entry.mediaType = element.appType;
  entry.appStoreProductPageId = element.appStoreProductPageId;
  entry.alternativeClickUrl = element.alternativeClickUrl;
  return entry;
}

// Returns a reference into the element, so it may be used only while the element lives. One
// element without assets throws, and the catch in QueryForAdUnitsQueue ends the whole reply: units
// delivered before it keep their entries, while its own unit and later ones get none.
template <typename Element>
const auto& AssetsOf(const Element& element) {
  if (!element.assets) throw KeyNotFoundException("The queue element of '" + element.appId + "' has no assets.");
  return *element.assets;
}

}  // namespace

VoskWaterfallSource::VoskWaterfallSource() : client_(std::make_unique<::Engine::HttpClient>()) {}

// The routine works on this object's members, so it has to be stopped before they go.
VoskWaterfallSource::~VoskWaterfallSource() { StopExchange(); }

void VoskWaterfallSource::Initialize(AdControllerLookup getAdController) {
  // The old routine is stopped and the generation moved on before any state is replaced, so that
  // work from an earlier run cannot mix with the new values.
  StopExchange();
  ++generation_;
  getAdController_ = std::move(getAdController);
  configNode_ = Core::Config()->GetDeserializedPropertyTree<VoskConfigNode>(VoskConfigNode::kKey);
  const auto metadata = Core::GetService<Metadata::IApplicationMetadataService>();
  // An empty identifier is accepted here, but QueryServiceForAds later refuses to send with it.
  appId_ = metadata ? metadata->StoreApplicationIdentifier() : std::string();
  idfv_.reset();
  // Drops an identifier read in an earlier run, for which consent may no longer hold.
  idfa_ = kZeroIdfa;
  Log::Info(kInitializing);
  const auto consent = Core::GetService<Privacy::IConsentService>();
  if (!consent) {
    // Without anyone to ask, the identifier counts as refused: the zero identifier goes out.
    Log::Warning(kNoConsentService);
    QueryServiceForAds();
    return;
  }
  ProcessConsentStatus(consent->GetConsentStatus(ConsentType::AdvertisingIdentifier));
}

void VoskWaterfallSource::Deinitialize() {
  StopExchange();
  // Callbacks already posted or waiting for an identifier cannot be recalled; the changed number
  // makes them return early.
  ++generation_;
  consentSubscription_ = {};
  getAdController_ = nullptr;
  configNode_.reset();
}

void VoskWaterfallSource::StopExchange() {
  if (!exchange_.IsRunning()) return;
  // The routine goes first, since it may be waiting on the client that is replaced below.
  if (const auto loopHost = Core::LoopHost()) loopHost->StopRoutine(exchange_);
  exchange_ = {};
  // Its answer would only be dropped; the client still ends the transfer cleanly.
  client_ = std::make_unique<::Engine::HttpClient>();
}

::Engine::Task<std::shared_ptr<IAdSignature>> VoskWaterfallSource::GetSkAdNetworkSignatureAsync(const std::string&,
                                                                                               AdUnit, std::uint16_t) {
  // Completes at once with a default SignResponse, whatever the arguments.
  return ::Engine::Task<std::shared_ptr<IAdSignature>>::FromResult(std::make_shared<SignResponse>());
}

// Granted fetches the identifier before querying, Denied queries right away with the zero
// identifier, and Unknown sends nothing until the status changes.
void VoskWaterfallSource::ProcessConsentStatus(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      if (const auto consent = Core::GetService<Privacy::IConsentService>()) {
        // Kept only until the first change of the advertising-identifier consent; the handler ends
        // it.
        consentSubscription_ = consent->ConsentStatusChanged().Connect(
            [this](ConsentType type, ConsentStatus changed) { ConsentServiceOnConsentStatusChanged(type, changed); });
      }
      return;
    case ConsentStatus::Granted:
      GetIdfaAndRequestAds();
      return;
    case ConsentStatus::Denied:
      QueryServiceForAds();
      return;
  }
  Exceptions::Throw(ArgumentOutOfRangeException("status", std::to_string(static_cast<int>(status))));
}

void VoskWaterfallSource::ConsentServiceOnConsentStatusChanged(ConsentType consentType, ConsentStatus status) {
  // Changes of other consent types leave the subscription in place, so the awaited one is still
  // heard.
  if (consentType != ConsentType::AdvertisingIdentifier) return;
  // Ended before the status is processed, so that one change starts one query at most. If the new
  // status is Unknown, ProcessConsentStatus subscribes again, and clearing afterwards would remove
  // that new subscription.
  consentSubscription_ = {};
  if (::Engine::IsMainThread()) {
    ProcessConsentStatus(status);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  ::Engine::PostToMainThread([this, alive, status, generation = generation_] {
    // Two separate guards: alive covers destruction, and the generation covers a restart or
    // shut-down of a living object. A call posted in generation 3 is dropped once Deinitialize has
    // moved the number to 4.
    if (alive.lock() && IsCurrent(generation)) ProcessConsentStatus(status);
  });
}

// An identifier is welcome but not required: without the service, without support or with an error
// text, the query goes out with the zero identifier. An exception is logged and starts no query.
void VoskWaterfallSource::GetIdfaAndRequestAds() {
  try {
    const auto identifiers = Core::GetService<Privacy::IAdvertisingIdService>();
    if (!identifiers) {
      Log::Warning(kNoIdService);
      idfa_ = kZeroIdfa;
      QueryServiceForAds();
      return;
    }
    std::weak_ptr<bool> alive = alive_;
    identifiers->GetAdvertisingIdInfoAsync().Then(
        [this, alive, generation = generation_](const ::Engine::Task<Privacy::AdvertisingIdInfo>& answer) {
          // The order matters: IsCurrent reads a member, so it may be called only when the object
          // is known to be alive.
          if (!alive.lock() || !IsCurrent(generation)) return;
          try {
            const Privacy::AdvertisingIdInfo& info = answer.Result();
            if (info.IsSupported && info.ErrorMessage.empty()) {
              idfa_ = info.Id;
            } else if (info.IsSupported) {
              Log::Error(kIdError + info.ErrorMessage);
              idfa_ = kZeroIdfa;
            } else {
              Log::Info(kIdUnsupported);
              idfa_ = kZeroIdfa;
            }
            // Reached by all three branches. It stands inside the try, so an exception while
            // starting the query is logged here too.
            QueryServiceForAds();
          } catch (const std::exception& error) {
            Log::Error(kIdException + std::string(error.what()));
          }
        });
  } catch (const std::exception& error) {
    Log::Error(kIdException + std::string(error.what()));
  }
}

// Takes a snapshot of the identifiers, the locale and the units switched on. With only banners and
// rewarded on, adUnits is "banner", "rewarded"; without a config it is empty.
QueuePayload VoskWaterfallSource::BuildPayload() const {
  QueuePayload payload;
  payload.idfa = idfa_;
  payload.idfv = idfv_;
  payload.appId = appId_;
  payload.deviceRegion = Metadata::SystemLocaleProvider::RegionInfo().TwoLetterIsoRegionName();
  payload.deviceLanguage = Metadata::SystemLocaleProvider::CultureInfo().TwoLetterIsoLanguageName();
  if (configNode_) {
    if (configNode_->queryForBanners) payload.adUnits.push_back("banner");
    // The server's name for the embedded square is "video", and its reply holds that unit under
    // the same name.
    if (configNode_->queryForEmbeddedSquare) payload.adUnits.push_back("video");
    if (configNode_->queryForInterstitials) payload.adUnits.push_back("interstitial");
    if (configNode_->queryForRewarded) payload.adUnits.push_back("rewarded");
  }
  return payload;
}

void VoskWaterfallSource::QueryServiceForAds() {
  if (appId_.empty()) {
    Log::Warning(kNoAppId);
    return;
  }
  // At least one unit must be switched on, as a request with an empty list would ask for nothing.
  if (!configNode_ || !(configNode_->queryForBanners || configNode_->queryForEmbeddedSquare ||
                        configNode_->queryForInterstitials || configNode_->queryForRewarded)) {
    Log::Warning(kNoUnits);
    return;
  }
  const auto loopHost = Core::LoopHost();
  if (!loopHost) {
    Log::Error(kNoLoopHost);
    return;
  }
  // The payload is fixed at this point, so later changes to idfa_ do not reach a running query.
  // The handle is kept for StopExchange.
  exchange_ = loopHost->StartRoutine(QueryForAdUnitsQueue(BuildPayload(), generation_));
}

::Engine::Routine VoskWaterfallSource::QueryForAdUnitsQueue(QueuePayload payload, std::uint64_t generation) {
  // The try spans the whole exchange, including the processing of the reply, and an exception ends
  // it without another attempt.
  try {
    // Serialised once: every attempt sends the same bytes.
    const JsonHttpContent content(payload);
    // Three attempts have at most two waits between them, which is 6 seconds of waiting before
    // giving up.
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
      // Read again at every send, so a patched address is checked before anything goes to it.
      const auto node = Core::Config()->GetDeserializedPropertyTree<VoskConfigNode>(VoskConfigNode::kKey);
      const auto endpoint = ServiceEndpoint(node ? node->serviceUrl : std::string(), kQueuePath);
      // ServiceEndpoint has logged the refusal, and trying again at once would not change the
      // address.
      if (!endpoint) co_return;
      // The address is logged without its query, though the request itself keeps it.
      Log::InfoFormat(kQuerying, WebAddress::Parse(*endpoint)->WithoutQuery(), attempt, kAttempts);
      const ::Engine::HttpResult result = co_await SendAsync(*client_, content.ToPostRequest(*endpoint));
      // The run may have ended while the request was out. The check comes before the result is
      // used, so an old reply cannot reach the controllers of a new run.
      if (!IsCurrent(generation)) co_return;
      // Stays 0 when the connection failed, as there is no HTTP status to report; that case is
      // retried like a bad status.
      int failedCode = 0;
      if (!result.Answered()) {
        // Only a failed connection may pass by itself. Any other client-side error ends the
        // exchange.
        if (result.error != ::Engine::HttpErrorKind::ConnectionFailed) {
          Log::Error(kCommunication + result.FailureText());
          co_return;
        }
      } else if (result.statusCode == 400) {
        // A 400 rejects the request itself, and as each attempt sends the same bytes, a retry
        // would get the same answer. Both bodies are redacted because they may hold the
        // identifier.
        Log::Error(kBadRequest + RedactedBody(content.JsonText()) + "\nResponse received:" + RedactedBody(result.body));
        co_return;
      } else if (result.statusCode >= 200 && result.statusCode < 300) {
        // 204 means success without a body, so there is nothing to parse.
        if (result.statusCode == 204) {
          Log::Info(kNoContent);
        } else {
          ProcessQueueResponse(result.body);
        }
        co_return;
      } else {
        // Every remaining status is retried, not just server errors. A 404 on the first attempt
        // logs attempt 1 of 3, code NotFound and a wait of 3 seconds.
        failedCode = result.statusCode;
      }
      // The last attempt has nothing to wait for and reports the failure instead.
      if (attempt < kAttempts) {
        Log::WarningFormat(kRetry, attempt, kAttempts, StatusName(failedCode), static_cast<int>(kRetryWaitSeconds));
        co_await ::Engine::WaitRealSeconds{kRetryWaitSeconds};
        // Checked a second time, because the run can also end during the wait.
        if (!IsCurrent(generation)) co_return;
      } else {
        Log::ErrorFormat(kGaveUp, kAttempts);
      }
    }
  } catch (const std::exception& error) {
    Log::Error(kCommunication + ErrorText(error));
  }
}

// Deals with the units one after another, each only if the config switched it on, so a queue that
// was not asked for is ignored. An empty queue gives a warning, and that unit's controller is not
// called.
void VoskWaterfallSource::ProcessQueueResponse(const std::string& text) {
  const auto response = Json::DeserializeFromString<QueueResponse>(text);
  if (!response) {
    Log::Warning(kNullBody);
    return;
  }
  // A different app id is only reported; the queues are still used.
  if (response->app != appId_) Log::WarningFormat(kOtherApp, appId_, response->app);
  // Thrown to the routine, which logs it and stops without a retry.
  if (!response->adUnits) throw KeyNotFoundException("The queue response has no ad_units.");
  const QueueAdUnits& units = *response->adUnits;
  if (configNode_ && configNode_->queryForBanners) {
    if (units.banner.empty()) Log::Warning(EmptyQueueLine("banners"));
    else ProcessBannersResponse(units.banner);
  }
  if (configNode_ && configNode_->queryForEmbeddedSquare) {
    if (units.video.empty()) Log::Warning(EmptyQueueLine("embedded squares"));
    else ProcessEmbeddedSquaresResponse(units.video);
  }
  if (configNode_ && configNode_->queryForInterstitials) {
    if (units.interstitial.empty()) Log::Warning(EmptyQueueLine("interstitials"));
    else ProcessInterstitialsResponse(units.interstitial);
  }
  if (configNode_ && configNode_->queryForRewarded) {
    if (units.rewarded.empty()) Log::Warning(EmptyQueueLine("rewarded"));
    else ProcessRewardedResponse(units.rewarded);
  }
}

// Looks the controller up at the moment of delivery and does not keep the pointer. The lookup
// itself can be empty after Deinitialize, which counts as no controller.
void VoskWaterfallSource::Deliver(AdUnit adUnit, const std::vector<WaterfallEntry>& entries) {
  IAdUnitController* controller = getAdController_ ? getAdController_(adUnit) : nullptr;
  if (controller == nullptr) {
    Log::Error(kNoController);
    return;
  }
  controller->SetWaterfallsData(entries);
}

void VoskWaterfallSource::ProcessBannersResponse(const std::vector<BannerQueueResponseElement>& elements) {
  // Checked before any entry is built, so without a controller the elements are not looked at and
  // missing assets cannot throw.
  if (!getAdController_ || getAdController_(AdUnit::Banner) == nullptr) {
    Log::Error(kNoController);
    return;
  }
  // Measured once for the whole list. The comparison is strict: a width of 700 still gets the
  // standard image, and 728 gets the ipad one.
  const bool large = BannerController::GetSupportedBannerSize().x > kLargeBannerWidth;
  std::vector<WaterfallEntry> entries;
  for (const auto& element : elements) {
    const BannerAssetCollection& assets = AssetsOf(element);
    const std::string& image = large ? assets.ipad : assets.standard;
    WaterfallEntry entry = CommonEntry(element);
    // The reply holds only images for a banner, so the page that shows them comes from the config,
    // or is empty without one.
    entry.hostAssetUrl = configNode_ ? configNode_->bannerHtmlContainer : std::string();
    // The image address is passed under the key "video", the same key the other three units use
    // for their asset.
    entry.contentAssetsUrl = {{"video", image}};
    // The chosen image address doubles as the creation id, so the two sizes of one banner count as
    // different creations.
    entry.creationId = image;
    entries.push_back(std::move(entry));
  }
  // Entries are in the order of the reply, which is the waterfall order.
  Deliver(AdUnit::Banner, entries);
}

void VoskWaterfallSource::ProcessEmbeddedSquaresResponse(const std::vector<EmbeddedSquareQueueResponseElement>& elements) {
  if (!getAdController_ || getAdController_(AdUnit::EmbeddedSquare) == nullptr) {
    Log::Error(kNoController);
    return;
  }
  std::vector<WaterfallEntry> entries;
  for (const auto& element : elements) {
    const EmbeddedSquareAssetCollection& assets = AssetsOf(element);
    WaterfallEntry entry = CommonEntry(element);
    // Embedded squares have no host page, neither in the reply nor in the config, so the video
    // stands alone.
    entry.hostAssetUrl = std::nullopt;
    entry.contentAssetsUrl = {{"video", assets.video}};
    entry.creationId = assets.video;
    entries.push_back(std::move(entry));
  }
  Deliver(AdUnit::EmbeddedSquare, entries);
}

void VoskWaterfallSource::ProcessInterstitialsResponse(const std::vector<InterstitialQueueResponseElement>& elements) {
  if (!getAdController_ || getAdController_(AdUnit::Interstitial) == nullptr) {
    Log::Error(kNoController);
    return;
  }
  std::vector<WaterfallEntry> entries;
  for (const auto& element : elements) {
    const InterstitialAssetCollection& assets = AssetsOf(element);
    WaterfallEntry entry = CommonEntry(element);
    // Unlike banners, each interstitial brings its own host page in the reply.
    entry.hostAssetUrl = assets.html;
    entry.contentAssetsUrl = {{"video", assets.video}};
    entry.creationId = assets.video;
    entries.push_back(std::move(entry));
  }
  Deliver(AdUnit::Interstitial, entries);
}

// Works like the interstitials, with a host page and a video taken from each element, but delivers
// to the rewarded controller.
void VoskWaterfallSource::ProcessRewardedResponse(const std::vector<RewardedQueueResponseElement>& elements) {
  if (!getAdController_ || getAdController_(AdUnit::Rewarded) == nullptr) {
    Log::Error(kNoController);
    return;
  }
  std::vector<WaterfallEntry> entries;
  for (const auto& element : elements) {
    const RewardedAssetCollection& assets = AssetsOf(element);
    WaterfallEntry entry = CommonEntry(element);
    entry.hostAssetUrl = assets.html;
    entry.contentAssetsUrl = {{"video", assets.video}};
    entry.creationId = assets.video;
    entries.push_back(std::move(entry));
  }
  // Reached only when every element had assets, so the controller gets the complete list or is not
  // called.
  Deliver(AdUnit::Rewarded, entries);
}

}  // namespace Velmora::CrossPromo::Vosk

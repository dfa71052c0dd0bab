/*
 * Sends one "display" event for a shown ad that has no impression address of its own. Initialize
 * stores the application identifier and, once consent is granted, asks for the advertising
 * identifier, whose answer arrives later and lands in idfa_. ExecuteImpression checks consent
 * again for each ad, fills an EventPayload from the ad and the stored values, and passes it to
 * SendRequest. SendRequest completes its task on success, on refusal and on failure alike, so
 * problems in sending show up in the log and not in the result.
 */
#include "framework/crosspromo/vosk/vosk_impression_target.h"

#include <exception>

#include "engine/core/main_thread.h"
#include "engine/core/type_name.h"
#include "framework/core/core.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/core/metadata/i_application_metadata_service.h"
#include "framework/core/serialization/json/json_http_content.h"
#include "framework/crosspromo/cross_promo_errors.h"
#include "framework/crosspromo/http_exchange.h"
#include "framework/crosspromo/vosk/vosk_config_node.h"
#include "framework/privacy/i_advertising_id_service.h"
#include "framework/privacy/i_consent_service.h"

namespace Velmora::CrossPromo::Vosk {

namespace {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

constexpr const char* kNoConsentService =
    "[vosk] Consent Service implementation is not available in project. App might be liable for using IDFA w/o consent.";
constexpr const char* kIdError = "[vosk] There was an error fetching advertising identifier ";
constexpr const char* kIdUnsupported = "[vosk] This platform does not support advertising identifier.";
constexpr const char* kIdException = "[vosk] Error fetching Advertising Identifier. ";
// {0} takes the status name, {1} the server's reply and {2} the body that was sent, both bodies
// redacted first.
constexpr const char* kServerSide = "[vosk] Impression event failed server-side.\nHttp code:{0}\nMessage:\n{1}\nPayload: {2}";
constexpr const char* kNotSent = "[vosk] Failed to send impression event.\nException:{0}\nMessage:\n{1}";
constexpr const char* kClientSide = "[vosk] Impression event failed client-side.\nException:{0}\nMessage:\n{1}";
// Fills {0} of kNotSent, since a failed connection comes as a result value and has no exception
// type to name.
constexpr const char* kClientSource = "Engine.HttpClient";

}  // namespace

VoskImpressionTarget::VoskImpressionTarget() : httpClient_(std::make_unique<::Engine::HttpClient>()) {}

VoskImpressionTarget::~VoskImpressionTarget() = default;

std::string VoskImpressionTarget::PlacementName(AdUnit adUnit) {
  switch (adUnit) {
    case AdUnit::EmbeddedSquare:
      return "default";
    case AdUnit::Banner:
      return "banner";
    case AdUnit::Interstitial:
      return "interstitial";
    case AdUnit::Rewarded:
      return "rewarded";
  }
  // Reached only by a value outside the four units. ExecuteImpression catches this and turns it
  // into a failed task.
  throw ArgumentOutOfRangeException("adUnit", std::to_string(static_cast<std::int32_t>(adUnit)));
}

void VoskImpressionTarget::Initialize() {
  const auto metadata = Core::GetService<Metadata::IApplicationMetadataService>();
  // Without a metadata service the identifier is empty, and events are still sent with it.
  appId_ = metadata ? metadata->StoreApplicationIdentifier() : std::string();
  idfv_.reset();
  const auto consent = Core::GetService<Privacy::IConsentService>();
  if (!consent) {
    // Nobody can grant the identifier, so it is never read and the zero identifier goes out.
    Log::Warning(kNoConsentService);
    return;
  }
  const ConsentStatus status = consent->GetConsentStatus(ConsentType::AdvertisingIdentifier);
  // Subscribed whatever the status, also when the policy only logs a status it does not know.
  consentSubscription_ = consent->ConsentStatusChanged().Connect(
      [this](ConsentType type, ConsentStatus changed) { ConsentServiceOnConsentStatusChanged(type, changed); });
  switch (status) {
    case ConsentStatus::Granted:
      RequestAdvertisingIdentifier();
      return;
    case ConsentStatus::Unknown:
    // Nothing is fetched yet. The subscription made above calls RequestAdvertisingIdentifier if
    // consent is granted later.
    case ConsentStatus::Denied:
      return;
  }
  Exceptions::Throw(ArgumentOutOfRangeException("status", std::to_string(static_cast<int>(status))));
}

void VoskImpressionTarget::Deinitialize() { consentSubscription_ = {}; }

void VoskImpressionTarget::ConsentServiceOnConsentStatusChanged(ConsentType consentType, ConsentStatus status) {
  // Only a grant needs work here. After a withdrawal idfa_ keeps its value, but ExecuteImpression
  // asks for the current status and then sends the zero identifier.
  if (consentType != ConsentType::AdvertisingIdentifier || status != ConsentStatus::Granted) return;
  if (::Engine::IsMainThread()) {
    RequestAdvertisingIdentifier();
    return;
  }
  // The posted call may run after this object is destroyed. The weak pointer then no longer locks,
  // and the members are left alone.
  std::weak_ptr<bool> alive = alive_;
  ::Engine::PostToMainThread([this, alive] {
    if (alive.lock()) RequestAdvertisingIdentifier();
  });
}

// Stores the identifier when it is supported and came without an error text, and the zero
// identifier when the service is absent, reports an error or lacks support. An exception is only
// logged, and idfa_ keeps its earlier value.
void VoskImpressionTarget::RequestAdvertisingIdentifier() {
  try {
    const auto identifiers = Core::GetService<Privacy::IAdvertisingIdService>();
    if (!identifiers) {
      idfa_ = DefaultIdfa;
      return;
    }
    std::weak_ptr<bool> alive = alive_;
    identifiers->GetAdvertisingIdInfoAsync().Then([this, alive](const ::Engine::Task<Privacy::AdvertisingIdInfo>& answer) {
      if (!alive.lock()) return;
      // The outer try has usually been left by the time the answer comes, so the callback needs
      // its own.
      try {
        const Privacy::AdvertisingIdInfo& info = answer.Result();
        if (info.IsSupported && info.ErrorMessage.empty()) {
          idfa_ = info.Id;
        } else if (info.IsSupported) {
          Log::Error(kIdError + info.ErrorMessage);
          idfa_ = DefaultIdfa;
        } else {
          Log::Info(kIdUnsupported);
          idfa_ = DefaultIdfa;
        }
      } catch (const std::exception& error) {
        Log::Error(kIdException + std::string(error.what()));
      }
    });
  } catch (const std::exception& error) {
    Log::Error(kIdException + std::string(error.what()));
  }
}

::Engine::Task<bool> VoskImpressionTarget::ExecuteImpression(AdUnit adUnit, const DisplayedAdInfo& adInfo) {
  if (!adInfo.impressionTrackingUrl.empty()) return ::Engine::Task<bool>::FromResult(false);
  EventPayload payload;
  // The zero identifier is the starting point, and only a grant read below replaces it. Without a
  // consent service the event still goes out, carrying this value.
  payload.trackingIdfa = DefaultIdfa;
  if (const auto consent = Core::GetService<Privacy::IConsentService>()) {
    // Only an outright refusal stops the event; an unknown analytics status lets it through.
    if (consent->GetConsentStatus(ConsentType::Analytics) == ConsentStatus::Denied) {
      return ::Engine::Task<bool>::FromResult(false);
    }
    // idfa_ can still be the zero identifier here, when consent is granted but the answer has not
    // arrived.
    if (consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) == ConsentStatus::Granted) payload.trackingIdfa = idfa_;
  }
  payload.trackingIdfv = idfv_;
  payload.appId = appId_;
  // A bad unit must reach the caller through the returned task, like any other asynchronous
  // outcome, and not as an exception thrown from this call.
  try {
    payload.placementName = PlacementName(adUnit);
  } catch (...) {
    ::Engine::TaskSource<bool> failed;
    failed.SetException(std::current_exception());
    return failed.GetTask();
  }
  payload.promotedAppName = adInfo.promotedAppName;
  payload.promotedAppId = adInfo.promotedAppId;
  payload.promotedAppType = adInfo.promotedMediaType;
  // The click address identifies the ad here, because the impression address is empty for every ad
  // that gets this far.
  payload.url = adInfo.clickTrackingUrl;
  payload.asset = adInfo.creationId;
  ::Engine::TaskSource<bool> handled;
  // The outcome of sending is not looked at: true means that the attempt has ended. The source is
  // captured by value because this function returns before the reply comes.
  SendRequest(payload).Then([handled](const ::Engine::Task<>&) mutable { handled.SetResult(true); });
  return handled.GetTask();
}

::Engine::Task<> VoskImpressionTarget::SendRequest(const EventPayload& payload) {
  ::Engine::TaskSource<> sent;
  try {
    // Read at every send, so a patched address is checked before anything goes to it.
    const auto node = Core::Config()->GetDeserializedPropertyTree<VoskConfigNode>(VoskConfigNode::kKey);
    // A missing config node gives an empty address, which is neither https nor local http and so
    // is refused.
    const auto endpoint = ServiceEndpoint(node ? node->serviceUrl : std::string(), kEventPath);
    if (!endpoint) {
      // ServiceEndpoint has already logged the refusal, so the task just completes.
      sent.SetResult();
      return sent.GetTask();
    }
    const Serialization::Json::JsonHttpContent content(payload);
    // Copied out because content is gone when the reply arrives, and the error line needs the body
    // that was sent.
    const std::string body = content.JsonText();
    httpClient_->Send(content.ToPostRequest(*endpoint), [sent, body](const ::Engine::HttpResult& result) mutable {
      // An answer with a failure status is an error, a failed connection only a warning, and any
      // other client failure an error again. A good answer logs nothing.
      if (result.Answered() && !result.Ok()) {
        Log::ErrorFormat(kServerSide, StatusName(result.statusCode), RedactedBody(result.body), RedactedBody(body));
      } else if (result.error == ::Engine::HttpErrorKind::ConnectionFailed) {
        Log::WarningFormat(kNotSent, kClientSource, result.errorMessage);
      } else if (!result.Answered()) {
        Log::ErrorFormat(kClientSide, std::string(::Engine::ToString(result.error)), result.errorMessage);
      }
      // Must be reached for every result, or the task returned by ExecuteImpression would never
      // complete.
      sent.SetResult();
    });
  } catch (const std::exception& error) {
    // Catches what fails before the request is under way, such as reading the config or writing
    // the JSON.
    Log::ErrorFormat(kClientSide, ::Engine::DottedTypeName(typeid(error)), std::string(error.what()));
    sent.SetResult();
  }
  return sent.GetTask();
}

}  // namespace Velmora::CrossPromo::Vosk

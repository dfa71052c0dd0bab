/*
 * Starts the attribution SDK and carries its conversion result into analytics properties and the
 * saved ad source. Awake registers the callbacks by message name, and Initialize gives the SDK the
 * name of the scene object that is to receive them. Success, failure and the timer all set
 * hasConversionData_ and raise ReceivedConversionData. Module versions go out during Initialize if
 * the core is already up, and again whenever the core reports its initialization.
 */
#include "sdk/ads/attribution/attribution_provider.h"

#include <exception>
#include <map>

#include "engine/core/console.h"
#include "engine/core/exception.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/firebase/i_firebase_service.h"
#include "platform/ads/attribution_sdk.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/ads/vendor_sdks.h"
#include "sdk/ads/qk_core_modules.h"
#include "sdk/ads/qksdk_version.h"

namespace Tallwick::Zestplay {
namespace {

using ::Velmora::Core;
using ::Velmora::Firebase::IFirebaseService;

std::shared_ptr<IFirebaseService> Analytics() { return Core::GetService<IFirebaseService>(); }

// A value of the conversion data in text form; none for a key that is absent or null.
std::optional<std::string> ValueText(const nlohmann::json& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end() || it->is_null()) return std::nullopt;
  // Other kinds keep their JSON form, so the number 12 becomes the text 12.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

// A copy has heard no conversion data of its own.
AttributionProvider::AttributionProvider(const AttributionProvider& other) : Behaviour(other) {}

void AttributionProvider::Awake() {
  using Callback = void (AttributionProvider::*)(const std::string&);
  // Messages are matched by these names, so renaming one cuts its callback off.
  const std::pair<const char*, Callback> callbacks[] = {
      {"onConversionDataSuccess", &AttributionProvider::onConversionDataSuccess},
      {"onConversionDataFail", &AttributionProvider::onConversionDataFail},
      {"onAppOpenAttribution", &AttributionProvider::onAppOpenAttribution},
      {"onAppOpenAttributionFailure", &AttributionProvider::onAppOpenAttributionFailure},
      {"onInviteLinkGenerated", &AttributionProvider::onInviteLinkGenerated},
      {"onInviteLinkGeneratedFailure", &AttributionProvider::onInviteLinkGeneratedFailure},
      {"onOpenStoreLinkGenerated", &AttributionProvider::onOpenStoreLinkGenerated},
  };
  for (const auto& [name, method] : callbacks) {
    // The member pointer is copied into the handler because the table ends with Awake.
    RegisterMessage(name, [this, method = method](const std::string& text) { (this->*method)(text); });
  }
}

void AttributionProvider::OnDestroy() {
  // Undoes the subscription made in Initialize; without one there is nothing to remove.
  if (subscribedToCore_) Core::InitializationSucceeded() -= ::Engine::Bind(this, &AttributionProvider::SendAdditionalData);
}

void AttributionProvider::Initialize(const std::string& appId, const std::string& devKey) {
  ::Engine::Console::Info(kStartMarker);
  auto& sdk = ::Platform::Ads::VendorSdks::Attribution();
  // The SDK takes the developer key first, the reverse of this method's parameters. Both are
  // strings, so the compiler would not notice a swap.
  sdk.InitSdk(devKey, appId, GameObject().Name());
  // Taken as it is now: an identifier that arrives later is not applied for this run.
  if (auto analytics = Analytics(); analytics && !analytics->AppInstanceId().empty()) {
    sdk.SetCustomerUserId(analytics->AppInstanceId());
  }
  // Started after the customer id, so that the id is already in place when the SDK begins to work.
  sdk.StartSdk();
  sdk.StartAdRevenue();
  StartRoutine(GetConversionTimeout());
  // The event below covers only later initializations, so a core that is already up is served
  // here.
  if (Core::IsInitialized()) SendAdditionalData();
  // A second Initialize must not add the handler again, or each core start would send the data
  // twice.
  if (!subscribedToCore_) {
    Core::InitializationSucceeded() += ::Engine::Bind(this, &AttributionProvider::SendAdditionalData);
    subscribedToCore_ = true;
  }
  ::Engine::Console::Info(kEndMarker);
}

void AttributionProvider::SendAdditionalData() {
  // A failure is logged and goes no further, so Initialize still runs to its end.
  try {
    auto& mediation = ::Platform::Ads::VendorSdks::Mediation();
    std::vector<std::pair<std::string, std::string>> data = {
        {"qksdk", std::string(QKSDKVersion::Version) + " IS"},
        {"cp", QKCoreModules::ShortVersion("decoreator_cross_promotion") + "," + QKCoreModules::ShortVersion("cross_promo_vosk")},
        {"ads", QKCoreModules::ShortVersion("advertisements")},
        {"med", mediation.PluginVersion()},
    };
    ::Platform::Ads::VendorSdks::Attribution().SetAdditionalData(data);
  } catch (const std::exception& error) {
    ::Velmora::Log::ErrorFormat("{0} :: {1} :: failed", "AttributionProvider", "SendAdditionalData");
    // An engine exception brings its own stack trace; for others the trace is taken here, at the
    // handler.
    const auto* ours = dynamic_cast<const ::Engine::Exception*>(&error);
    ::Velmora::Log::ErrorFormat("{0}\n{1}", error.what(), ours ? ours->StackTrace() : ::Engine::CaptureStackTrace());
  }
}

void AttributionProvider::onConversionDataSuccess(const std::string& conversionData) {
  try {
    auto dictionary = ::Platform::Ads::VendorSdks::Attribution().CallbackStringToDictionary(conversionData);
    // Thrown into the handler below, so such data ends in the same warning as other unreadable
    // data.
    if (!dictionary) throw ::Engine::Exception("the conversion data is not a dictionary");
    conversionData_ = std::move(dictionary);
    const nlohmann::json& data = *conversionData_;
    auto analytics = Analytics();
    if (auto status = ValueText(data, "af_status")) {
      auto source = ValueText(data, "media_source");
      // The source counts only for a non-organic install that names one. A non-organic status
      // without a media source, or any other status, gives organic; without a status, neither the
      // property nor the saved source is touched.
      const std::string adNetwork = (*status == kNonOrganic && source) ? *source : std::string(kOrganic);
      if (analytics) analytics->SetUserPropertyString(kAdNetworkProperty, adNetwork);
      ::Engine::Prefs::SetString(kAdSourceKey, adNetwork);
    }
    if (auto campaign = ValueText(data, "campaign"); campaign && analytics) {
      analytics->SetUserPropertyString(kCampaignProperty, *campaign);
    }
  } catch (const std::exception& error) {
    ::Engine::Console::Warning(std::string(kUnreadableMessage) + error.what());
  }
  // Set outside the try block, so unreadable data counts as received too: listeners hear of it and
  // the timer stays quiet.
  hasConversionData_ = true;
  OnReceivedConversionData();
}

// Also the path of the time-out. The error text is not used, and the ad source saved earlier stays
// as it was.
void AttributionProvider::onConversionDataFail(const std::string&) {
  if (auto analytics = Analytics()) analytics->SetUserPropertyString(kAdNetworkProperty, kUnknown);
  hasConversionData_ = true;
  OnReceivedConversionData();
}

// The only effect of the app-open, invite-link and store-link callbacks; they change no state and
// raise no event.
void AttributionProvider::LogCallback(std::string_view callback, const std::string& text) const {
  ::Velmora::Log::InfoFormat("{0} :: {1} :: {2}", "AttributionProvider", callback, text);
}

void AttributionProvider::onAppOpenAttribution(const std::string& text) { LogCallback("onAppOpenAttribution", text); }
void AttributionProvider::onAppOpenAttributionFailure(const std::string& text) {
  LogCallback("onAppOpenAttributionFailure", text);
}
void AttributionProvider::onInviteLinkGenerated(const std::string& text) { LogCallback("onInviteLinkGenerated", text); }
void AttributionProvider::onInviteLinkGeneratedFailure(const std::string& text) {
  LogCallback("onInviteLinkGeneratedFailure", text);
}
void AttributionProvider::onOpenStoreLinkGenerated(const std::string& text) { LogCallback("onOpenStoreLinkGenerated", text); }

void AttributionProvider::OnReceivedConversionData() { ReceivedConversionData.Raise(); }

::Engine::Routine AttributionProvider::GetConversionTimeout() {
  co_await ::Engine::WaitRealSeconds{kConversionTimeoutSeconds};
  // Conversion data that comes after the time-out is still taken: a success then replaces the
  // unknown network if it has a status, and the event is raised a second time.
  if (!hasConversionData_) onConversionDataFail("timeout");
}

// The pairs pass through a map, so a repeated key reaches the SDK once and the given order is
// lost.
void AttributionProvider::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                                const std::vector<std::pair<std::string, std::string>>& parameters) {
  ::Platform::Ads::VendorSdks::Attribution().AttributeAndOpenStore(
      appId, campaign, std::map<std::string, std::string>(parameters.begin(), parameters.end()));
}

void AttributionProvider::SetUninstallToken(const std::string& token) {
  ::Platform::Ads::VendorSdks::Attribution().SetUninstallToken(token);
}

}  // namespace Tallwick::Zestplay

/*
 * Stands in for an attribution service on the desktop by recording calls and sending one
 * conversion answer, taken from the settings, to a scene object. InitSdk stores the name of that
 * object and StartSdk uses it, so InitSdk has to come first. StartSdk reads the settings and
 * leaves a timed job with a worker thread, which is created when first needed. Most other calls
 * just add a record; GetDeviceId also loads or creates an identifier file, and
 * CallbackStringToDictionary parses text. The state lives in one process-wide instance that Reset
 * drops.
 */
#include "platform/desktop/desktop_attribution_sdk.h"

#include <chrono>
#include <mutex>

#include "engine/core/app_paths.h"
#include "engine/core/bounded_json.h"
#include "engine/core/console.h"
#include "engine/scene/scene_functions.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/desktop/identifier_file.h"
#include "platform/desktop/plugin_worker.h"
#include "platform/desktop/process_instance.h"
#include "platform/desktop/record_keeper.h"

namespace Platform {
namespace {

constexpr const char* kDelaySetting = "attribution.conversionDelaySeconds";
constexpr const char* kDataSetting = "attribution.conversionData";
constexpr const char* kFailureSetting = "attribution.conversionFailure";
constexpr double kDefaultDelaySeconds = 1.0;

// Seconds until the conversion answer, or none for an SDK that never answers.
std::optional<double> ConversionDelay() {
  const auto value = DesktopSettings::Value(kDelaySetting);
  if (value.is_null()) return kDefaultDelaySeconds;
  if (value.is_string() && value.get<std::string>() == "never") return std::nullopt;
  if (value.is_number()) {
    const double seconds = value.get<double>();
    if (seconds < 0) return std::nullopt;
    return seconds;
  }
  Engine::Console::Warning(std::string("Desktop plug-in setting ") + kDelaySetting +
                           " should be seconds or \"never\"; using the default");
  return kDefaultDelaySeconds;
}

// Writes each pair as key=value. The map is sorted by key, so equal maps give equal records
// whatever order they were filled in.
NativeArgs TextMap(const std::map<std::string, std::string>& map) {
  NativeArgs arguments;
  for (const auto& [key, value] : map) arguments.emplace_back(key + "=" + value);
  return arguments;
}

}  // namespace

struct DesktopAttributionSdk::State {
  RecordKeeper records{"desktop attribution", kFileName};
  std::unique_ptr<PluginWorker> worker;
  std::string callbackObject;
  bool started = false;

  // The thread starts on first use, so a run in which no conversion answer is due has none.
  PluginWorker& Worker() {
    if (!worker) worker = std::make_unique<PluginWorker>("desktop attribution");
    return *worker;
  }
  void Keep(std::string call, NativeArgs arguments = {}) { records.Keep(PluginRecord{std::move(call), std::move(arguments)}); }
};

namespace {

ProcessInstance<DesktopAttributionSdk>& TheHolder() {
  static ProcessInstance<DesktopAttributionSdk> holder;
  return holder;
}

}  // namespace

DesktopAttributionSdk::DesktopAttributionSdk() : state_(std::make_unique<State>()) {}

DesktopAttributionSdk::~DesktopAttributionSdk() {
  // The worker goes before the records, so no timed job is left to run while the rest of the state
  // is taken down.
  state_->worker.reset();
  state_->records.Reset();
}

DesktopAttributionSdk& DesktopAttributionSdk::Instance() { return TheHolder().Get(); }

void DesktopAttributionSdk::Reset() { TheHolder().Reset(); }

void DesktopAttributionSdk::Flush() {
  // Find does not create the SDK, so a flush before first use has nothing to wait for and returns.
  DesktopAttributionSdk* sdk = TheHolder().Find();
  if (sdk == nullptr) return;
  sdk->state_->records.Flush();
  if (sdk->state_->worker) sdk->state_->worker->Flush();
}

std::vector<PluginRecord> DesktopAttributionSdk::Records() { return state_->records.Records(); }

void DesktopAttributionSdk::InitSdk(const std::string& devKey, const std::string& appId,
                                    const std::string& callbackObject) {
  // The developer key is a credential: the record keeps only enough of it to tell two apart.
  state_->Keep("InitSdk", {MaskIdentifier(devKey), appId, callbackObject});
  // StartSdk copies this name into its job, so a later InitSdk does not redirect an answer already
  // under way.
  state_->callbackObject = callbackObject;
}

void DesktopAttributionSdk::SetCustomerUserId(const std::string& userId) { state_->Keep("SetCustomerUserId", {userId}); }

void DesktopAttributionSdk::StartSdk() {
  state_->Keep("StartSdk");
  // A repeated start is recorded but does not send a second answer. The flag is set even when the
  // settings ask for no answer, so changing them later in the run has no effect.
  if (state_->started) return;
  state_->started = true;
  const auto delay = ConversionDelay();
  if (!delay) return;
  const auto failure = DesktopSettings::Value(kFailureSetting);
  auto data = DesktopSettings::Value(kDataSetting);
  // Two pairs that begin with text make a JSON object here, not an array, so the receiver gets an
  // object with af_status and is_first_launch.
  if (data.is_null()) data = {{"af_status", "Organic"}, {"is_first_launch", true}};
  std::string method = "onConversionDataSuccess";
  std::string argument = data.dump();
  // A failure text wins over conversion data: with both set, the failure method is called and the
  // data is not sent.
  if (failure.is_string()) {
    method = "onConversionDataFail";
    argument = failure.get<std::string>();
  }
  const auto wait = std::chrono::duration_cast<PluginWorker::Clock::duration>(std::chrono::duration<double>(*delay));
  // The job carries its own copies and does not touch the SDK object.
  state_->Worker().PostAfter(wait, [object = state_->callbackObject, method, argument] {
    Engine::SendMessage(object, method, argument);
  });
}

void DesktopAttributionSdk::StartAdRevenue() { state_->Keep("StartAdRevenue"); }

void DesktopAttributionSdk::SetAdditionalData(const std::vector<std::pair<std::string, std::string>>& data) {
  NativeArgs arguments;
  // Unlike TextMap, this keeps the caller's order and any repeated key.
  for (const auto& [key, value] : data) arguments.emplace_back(key + "=" + value);
  state_->Keep("SetAdditionalData", std::move(arguments));
}

// The file is read or created on the caller's thread, because the identifier is the return value.
std::string DesktopAttributionSdk::GetDeviceId() {
  state_->Keep("GetDeviceId");
  IdentifierFile file(Engine::AppPaths::PersistentDataPath() / kDeviceIdFileName, IdentifierFile::Format::Uuid);
  return file.LoadOrCreate().identifier;
}

void DesktopAttributionSdk::LogAdRevenue(const Ads::AttributionAdRevenue& revenue) {
  // The first four arguments have fixed places, so the extra parameters start at index 4.
  NativeArgs arguments{revenue.monetizationNetwork, revenue.mediationNetwork, revenue.revenue, revenue.currency};
  for (auto& parameter : TextMap(revenue.extraParameters)) arguments.push_back(std::move(parameter));
  state_->Keep("LogAdRevenue", std::move(arguments));
}

std::optional<nlohmann::json> DesktopAttributionSdk::CallbackStringToDictionary(std::string_view text) {
  std::string problem;
  auto parsed = Engine::ParseBoundedJson(std::string(text), problem);
  // Valid JSON that is not an object, such as a list or a number, gives none just like broken
  // text, and the parser's explanation is dropped.
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

// On the desktop no store is opened; the call just leaves its record.
void DesktopAttributionSdk::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                                  const std::map<std::string, std::string>& parameters) {
  NativeArgs arguments{appId, campaign};
  for (auto& parameter : TextMap(parameters)) arguments.push_back(std::move(parameter));
  state_->Keep("AttributeAndOpenStore", std::move(arguments));
}

void DesktopAttributionSdk::SetUninstallToken(const std::string& token) {
  // The token is masked like the developer key, so the file does not hold it in full.
  state_->Keep("SetUninstallToken", {MaskIdentifier(token)});
}

}  // namespace Platform

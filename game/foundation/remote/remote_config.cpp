/*
 * Caches the framework's remote-configuration service in one shared state and turns its table of
 * texts into typed values. The first call to Service() hooks the framework's start and shutdown
 * signals, which fill and empty the cached pointer. Reads pass through RequiredService and IsReady
 * to the table, and the typed overloads convert the text, leaving the caller's default in place
 * when nothing usable comes back. Ready handlers are recorded beside the service they were added
 * to, so that Remove and Reset can take them off that same service.
 */
#include "game/foundation/remote/remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/exception.h"
#include "engine/core/run_state.h"
#include "framework/core/core.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/serialization/json/json.h"
#include "framework/firebase/i_firebase_remote_config_service.h"

namespace Game {

namespace {

using ::Velmora::Firebase::IFirebaseRemoteConfigService;

// A handler and the service whose signal holds it: removing must reach that service even after
// the framework let go of it, and must never reach a newer service the handler was not added to.
struct ReadySubscription {
  RemoteConfig::ReadyHandler handler;
  // Weak, so that a recorded subscription does not keep a discarded service alive.
  std::weak_ptr<IFirebaseRemoteConfigService> service;
};

struct RemoteConfigState {
  std::shared_ptr<IFirebaseRemoteConfigService> service;
  std::vector<ReadySubscription> readySubscriptions;
  ::Velmora::PropertyTreePtr skins;
  bool subscribed = false;
};

// The second static registers Reset with RunState on first use only. Reset empties the state but
// not that flag, so the registration is not repeated in a later run.
RemoteConfigState& State() {
  static RemoteConfigState state;
  [[maybe_unused]] static const bool forgottenWithTheRun = (::Engine::RunState::Add("Game.RemoteConfig", &RemoteConfig::Reset), true);
  return state;
}

std::string_view Trimmed(std::string_view text) {
  // The cast matters: isspace is undefined for a negative char, which bytes above 127 can be.
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// The runtime's number parsing: surrounding white space and a leading "+" are accepted.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  text = Trimmed(text);
  // from_chars takes a minus but no plus, so "+5" loses its plus here. "+-5" and a lone "+" keep
  // theirs and are refused below.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: as an integer, "12px" and "2.5" stop early and are refused,
  // and 3000000000 is out of range for 32 bits.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trimmed(text);
  // Only the text is lowered, so the words passed in must be lower case; the four-iterator equal
  // also compares lengths, so "tru" does not match.
  auto equals = [&](std::string_view word) {
    return std::equal(text.begin(), text.end(), word.begin(), word.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  if (equals("true")) return true;
  if (equals("false")) return false;
  return std::nullopt;
}

// `ret` is written only after a successful parse: with 2 in it, the text "abc" leaves 2 and "5"
// stores 5.
template <typename T, typename Parse>
void ReadInto(std::string_view key, T& ret, Parse parse) {
  const std::optional<std::string> text = RemoteConfig::GetRemoteValue(key);
  if (!text || text->empty()) return;
  if (auto value = parse(*text)) ret = *value;
}

}  // namespace

void RemoteConfig::EnsureSubscribed() {
  RemoteConfigState& state = State();
  if (state.subscribed) return;
  state.subscribed = true;
  ::Velmora::Core::InitializationSucceeded() += &RemoteConfig::TakeService;
  ::Velmora::Core::Deinitialized() += &RemoteConfig::ForgetService;
  // When the framework is already up at the first use, its start signal has passed, so the service
  // is fetched directly.
  if (::Velmora::Core::IsInitialized()) TakeService();
}

void RemoteConfig::TakeService() { State().service = ::Velmora::Core::GetService<IFirebaseRemoteConfigService>(); }

void RemoteConfig::ForgetService() { State().service.reset(); }

std::shared_ptr<IFirebaseRemoteConfigService> RemoteConfig::Service() {
  EnsureSubscribed();
  return State().service;
}

// The state's pointer keeps the returned service alive, so use the reference at once and do not
// hold it past ForgetService or Reset.
IFirebaseRemoteConfigService& RemoteConfig::RequiredService() {
  auto service = Service();
  if (!service) throw ::Engine::Exception(std::string(kNoServiceMessage));
  return *service;
}

bool RemoteConfig::IsReady() { return RequiredService().IsRemoteConfigInitialized(); }

void RemoteConfig::ReadyEvent::Add(ReadyHandler handler) {
  // Called for its exception: before the framework has started, nothing is recorded or added.
  RequiredService();
  std::shared_ptr<IFirebaseRemoteConfigService> service = State().service;
  auto& subscriptions = State().readySubscriptions;
  // Entries of services that are gone are dropped here, so the list does not grow with each
  // framework restart.
  std::erase_if(subscriptions, [](const ReadySubscription& entry) { return entry.service.expired(); });
  subscriptions.push_back({handler, service});
  service->RemoteConfigLoadingSucceeded().Add(std::move(handler));
}

void RemoteConfig::ReadyEvent::Remove(const ReadyHandler& handler) {
  auto& subscriptions = State().readySubscriptions;
  // The last entry, as the signal itself removes the last one of equal handlers.
  auto found = std::find_if(subscriptions.rbegin(), subscriptions.rend(),
                            [&](const ReadySubscription& entry) { return entry.handler == handler; });
  if (found == subscriptions.rend()) return;
  // Locked before the erase, which invalidates `found`.
  std::shared_ptr<IFirebaseRemoteConfigService> service = found->service.lock();
  // A reverse iterator's base is one element further on, so stepping once more before taking it
  // gives the forward iterator to the found entry itself.
  subscriptions.erase(std::next(found).base());
  if (service) service->RemoteConfigLoadingSucceeded().Remove(handler);
}

std::optional<std::string> RemoteConfig::GetRemoteValue(std::string_view key) {
  if (!IsReady()) {
    ::Engine::Console::Error(std::string(kNotReadyMessage) + std::string(key));
    // The empty text means "not ready" and nullopt means "no such key"; the optional-string
    // overload relies on the difference.
    return std::string();
  }
  const Table& table = Service()->RemoteConfig();
  auto found = table.find(std::string(key));
  if (found == table.end()) return std::nullopt;
  return found->second;
}

void RemoteConfig::GetRemoteValue(std::string_view key, bool& ret) { ReadInto(key, ret, ParseBool); }

void RemoteConfig::GetRemoteValue(std::string_view key, std::int32_t& ret) {
  ReadInto(key, ret, ParseNumber<std::int32_t>);
}

void RemoteConfig::GetRemoteValue(std::string_view key, float& ret) { ReadInto(key, ret, ParseNumber<float>); }

std::optional<std::int32_t> RemoteConfig::ParseInt(std::string_view text) { return ParseNumber<std::int32_t>(text); }

std::optional<float> RemoteConfig::ParseFiniteReal(std::string_view text) {
  // from_chars reads "inf" and "nan" as valid floats, hence the separate finite check.
  const std::optional<float> value = ParseNumber<float>(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// Unlike the other typed forms, an absent key overwrites `ret`, while the empty text still leaves
// it alone.
void RemoteConfig::GetRemoteValue(std::string_view key, std::optional<std::string>& ret) {
  std::optional<std::string> text = GetRemoteValue(key);
  if (text && text->empty()) return;
  ret = std::move(text);
}

::Velmora::PropertyTreePtr RemoteConfig::GetSkinsValues() {
  RemoteConfigState& state = State();
  if (state.skins) return state.skins;
  const std::string text = GetRemoteValue(kSkinsPricesKey).value_or(std::string());
  if (!text.empty()) {
    std::string problem = "it does not parse";
    try {
      state.skins = ::Velmora::Serialization::Json::Json::GetPropertyTreeFromJson(text);
    } catch (const std::exception& error) {
      problem = error.what();
    }
    // Reached with the parser's own message after an exception, or with the general one when it
    // returned null.
    if (!state.skins) {
      ::Engine::Console::Warning("Remote value \"" + std::string(kSkinsPricesKey) +
                                 "\" is not valid JSON; skins keep their shipped prices: " + problem);
    }
  }
  // The empty tree is cached too, so callers get a non-null tree and a bad value is parsed and
  // reported once, not on every call.
  if (!state.skins) state.skins = std::make_shared<::Velmora::PropertyTree>();
  return state.skins;
}

void RemoteConfig::Reset() {
  RemoteConfigState& state = State();
  if (state.subscribed) {
    ::Velmora::Core::InitializationSucceeded() -= &RemoteConfig::TakeService;
    ::Velmora::Core::Deinitialized() -= &RemoteConfig::ForgetService;
  }
  // A new process has no subscriptions: none may stay on a service that outlives this one.
  for (const ReadySubscription& entry : state.readySubscriptions) {
    if (auto service = entry.service.lock()) service->RemoteConfigLoadingSucceeded().Remove(entry.handler);
  }
  // Cleared last, since the loop above needs the entries; it also resets `subscribed`, so the next
  // Service() call hooks the framework again.
  state = {};
}

}  // namespace Game

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "framework/core/properties/property_tree.h"
#include "framework/firebase/remote_config_table.h"

namespace Velmora::Firebase {
class IFirebaseRemoteConfigService;
}

namespace Game {

// One line of access to the remote configuration for the game's code.
//
// Readers follow one pattern: read at once when IsReady, otherwise subscribe to RemoteConfigReady
// with a handler that first unsubscribes itself. IsReady turns true when the remote configuration
// has initialised, which comes before its first fetch, so a reader created in between sees every
// key as absent and keeps its defaults; that is how the game has always behaved.
class RemoteConfig {
 public:
  using Table = ::Velmora::Firebase::RemoteConfigTable;
  using ReadyHandler = ::Engine::Delegate<void(const Table&)>;

  static constexpr std::string_view kNotReadyMessage = "##### GetRemoteValue NOT READY ";
  static constexpr std::string_view kSkinsPricesKey = "skins_prices";
  static constexpr std::string_view kNoServiceMessage =
      "Remote configuration used before the framework started: there is no remote-configuration service yet.";

  // The service has initialised its remote configuration. Only valid once the framework has started.
  static bool IsReady();

  // Stands for the service's loading-succeeded signal: every successful fetch raises it with the
  // table, never a fetch that finished before the subscription.
  class ReadyEvent {
   public:
    void Add(ReadyHandler handler);
    // Takes the handler off the service it was added to, also after the framework shut down, and
    // never off another service; a handler that was not added does nothing.
    void Remove(const ReadyHandler& handler);
    ReadyEvent& operator+=(ReadyHandler handler) {
      Add(std::move(handler));
      return *this;
    }
    ReadyEvent& operator-=(const ReadyHandler& handler) {
      Remove(handler);
      return *this;
    }
  };
  static inline ReadyEvent RemoteConfigReady;

  // Ready: the value, or nullopt for a key the remote configuration does not define. Not ready: an
  // error line in the console and the empty text.
  static std::optional<std::string> GetRemoteValue(std::string_view key);

  // The typed forms leave `ret` as it is for the empty text, an absent key and a value that does not
  // convert (numbers as invariant decimals, bools as "True"/"False" in any case).
  static void GetRemoteValue(std::string_view key, bool& ret);
  static void GetRemoteValue(std::string_view key, std::int32_t& ret);
  static void GetRemoteValue(std::string_view key, float& ret);
  // An absent key stores nullopt.
  static void GetRemoteValue(std::string_view key, std::optional<std::string>& ret);

  // A remote text read as the typed forms read numbers: invariant decimals, surrounding white space
  // and a leading "+" allowed; none for anything else. The real form also refuses infinities and NaN.
  static std::optional<std::int32_t> ParseInt(std::string_view text);
  static std::optional<float> ParseFiniteReal(std::string_view text);

  // "skins_prices" parsed once and kept for the process, even when first read before readiness.
  static ::Velmora::PropertyTreePtr GetSkinsValues();

  // The service while the framework runs, else null.
  static std::shared_ptr<::Velmora::Firebase::IFirebaseRemoteConfigService> Service();

  // Forgets the service, the framework subscriptions and the parsed skins, as a new process starts;
  // the end of a run does it too (RunState).
  static void Reset();

 private:
  static void EnsureSubscribed();
  static ::Velmora::Firebase::IFirebaseRemoteConfigService& RequiredService();
  static void TakeService();
  static void ForgetService();
};

}  // namespace Game

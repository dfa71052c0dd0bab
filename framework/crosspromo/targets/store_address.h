#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora::CrossPromo {

// The app store's web pages and the store app's own scheme.
struct StoreAddress {
  // The host of the store's web pages (a setting of the deployment).
  static constexpr const char* kWebHost = "apps.store.example";
  static constexpr const char* kStoreScheme = "market";
  static constexpr const char* kDetails = "market://details";

  // Whether the host is the store's web host or one of its subdomains. A host that only contains
  // the name ("apps.store.example.attacker.test") is not the store.
  static bool IsStoreHost(std::string_view host);

  // What a click opens for `target`: "market://details?<query>" for a store web page, the address
  // itself for other http and https addresses, none for anything else (which is never opened).
  static std::optional<std::string> ToOpenedAddress(std::string_view target);
};

}  // namespace Velmora::CrossPromo

/*
 * Recognises store web pages by host and rewrites them to the store app's scheme.
 */
#include "framework/crosspromo/targets/store_address.h"

#include "framework/crosspromo/web_address.h"

namespace Velmora::CrossPromo {

bool StoreAddress::IsStoreHost(std::string_view host) {
  const std::string_view store = kWebHost;
  if (host == store) return true;
  return host.size() > store.size() && host.substr(host.size() - store.size()) == store &&
         host[host.size() - store.size() - 1] == '.';
}

std::optional<std::string> StoreAddress::ToOpenedAddress(std::string_view target) {
  const auto address = WebAddress::Parse(target);
  if (!address || !address->IsWeb()) return std::nullopt;
  if (IsStoreHost(address->host)) return std::string(kDetails) + (address->query ? "?" + *address->query : std::string());
  return std::string(target);
}

}  // namespace Velmora::CrossPromo

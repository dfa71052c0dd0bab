/*
 * Helpers around an exchange with the ad server. ServiceEndpoint decides whether the configured
 * address may be used and builds the request address, RedactedBody masks identifiers in a body,
 * and StatusName gives a status code a readable form. They do not depend on each other and share
 * no changing state.
 */
#include "framework/crosspromo/vosk/vosk_exchange.h"

#include <map>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_json.h"
#include "framework/core/log/log.h"
#include "framework/crosspromo/web_address.h"

namespace Velmora::CrossPromo::Vosk {

namespace {

constexpr const char* kRedacted = "[redacted]";
constexpr const char* kRefused = "[vosk] Refusing to send to the service address `{0}`: {1}";

void Redact(nlohmann::json& value) {
  if (value.is_object()) {
    for (auto& [key, member] : value.items()) {
      // Keys match exactly and at any depth. A null stays null, so the output still shows that no
      // identifier was there: {"idfa":null} is unchanged, {"idfa":"x"} becomes
      // {"idfa":"[redacted]"}.
      if ((key == "idfa" || key == "tracking_idfa") && !member.is_null()) {
        member = kRedacted;
      } else {
        Redact(member);
      }
    }
  } else if (value.is_array()) {
    for (auto& element : value) Redact(element);
  }
}

}  // namespace

std::optional<std::string> ServiceEndpoint(std::string_view serviceUrl, std::string_view path) {
  const auto address = WebAddress::Parse(serviceUrl);
  if (!address) {
    // Without a parsed address there is no WithoutQuery(), so the query is cut by hand to keep it
    // out of the log; text without a '?' is logged whole.
    Log::ErrorFormat(kRefused, std::string(serviceUrl.substr(0, serviceUrl.find('?'))), "it is not an absolute address");
    return std::nullopt;
  }
  if (address->scheme == "https" || (address->scheme == "http" && address->IsLoopback())) {
    return address->WithPath(path);
  }
  Log::ErrorFormat(kRefused, address->WithoutQuery(),
                   address->scheme == "http" ? "plain http goes only to this machine" : "only https is used");
  return std::nullopt;
}

std::string RedactedBody(std::string_view body) {
  std::string error;
  auto parsed = ::Engine::ParseBoundedJson(body, error);
  // A bare JSON string or number also takes this path, as it has no members to search.
  if (!parsed || !(parsed->is_object() || parsed->is_array())) {
    // Text that is not JSON cannot be searched by member; an identifier in it is still masked.
    static const std::regex kIdentifier("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    return std::regex_replace(std::string(body), kIdentifier, kRedacted);
  }
  Redact(*parsed);
  // The text is written anew from the parsed tree, so spacing and member order can differ from the
  // input.
  return parsed->dump();
}

std::string StatusName(int status) {
  static const std::map<int, const char*> kNames = {
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {204, "NoContent"},
      {301, "MovedPermanently"},
      {302, "Found"},
      {304, "NotModified"},
      {307, "TemporaryRedirect"},
      {308, "PermanentRedirect"},
      {400, "BadRequest"},
      {401, "Unauthorized"},
      {403, "Forbidden"},
      {404, "NotFound"},
      {405, "MethodNotAllowed"},
      {408, "RequestTimeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {413, "RequestEntityTooLarge"},
      {415, "UnsupportedMediaType"},
      {429, "TooManyRequests"},
      {500, "InternalServerError"},
      {501, "NotImplemented"},
      {502, "BadGateway"},
      {503, "ServiceUnavailable"},
      {504, "GatewayTimeout"},
  };
  const auto found = kNames.find(status);
  // A code outside the table comes back as its digits, so 418 gives "418".
  return found != kNames.end() ? found->second : std::to_string(status);
}

}  // namespace Velmora::CrossPromo::Vosk

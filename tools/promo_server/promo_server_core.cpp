/*
 * Answers the requests of a promotional ad server from a catalogue that is loaded from disk
 * beforehand. A client posts a queue request and gets, for the units it asks for, the catalogue's
 * other apps with addresses on this same server; those addresses come back through Handle to fetch
 * a creative, record an impression or redirect to the store. Handle picks the private method by
 * HTTP method and path, and a refused request becomes a small JSON error. No method changes the
 * catalogue after construction, so requests read it without a lock, while the event and impression
 * lists grow with requests and share one mutex.
 */
#include "tools/promo_server/promo_server_core.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace PromoServer {

namespace {

// The server's own limits on what it reads from a client, well above any payload of the game. Deep
// nesting is refused before parsing: copying or writing such a value recurses once per level.
constexpr std::size_t kMaxBodyBytes = 64 * 1024;
constexpr int kMaxDepth = 32;

// Counts open brackets in the raw text in one pass, without recursion, so the check itself costs
// no stack however deep the text nests. Brackets inside strings are data and do not count.
bool NestsTooDeeply(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string. Without this the scan
      // would lose track of which brackets are inside strings.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The count rises before the comparison: 32 nested brackets pass and the 33rd is refused.
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      // Stray closers can take the count below zero. Such text is not valid JSON, so the parser
      // refuses it afterwards.
      --depth;
    }
  }
  return false;
}

Response JsonResponse(int status, const nlohmann::json& body) {
  Response response;
  response.status = status;
  response.contentType = "application/json";
  response.body = body.dump();
  return response;
}

Response Error(int status, const std::string& message) { return JsonResponse(status, {{"error", message}}); }

// substr cuts at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A missing key and a value that is not a string both give an empty string, so callers need only
// one test for "not given".
std::string Text(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<nlohmann::json> ParseObject(const std::string& body) {
  // The size is tested first, which also bounds the length of the nesting scan.
  if (body.size() > kMaxBodyBytes || NestsTooDeeply(body)) return std::nullopt;
  // The last argument turns parse exceptions off; bad text comes back as a discarded value, tested
  // next.
  auto parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

}  // namespace

std::optional<Catalogue> Catalogue::Load(const std::filesystem::path& folder, std::string& error) {
  std::ifstream in(folder / "catalogue.json");
  if (!in) {
    error = "no catalogue.json in " + folder.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  // The order matters: operator[] on a const object requires the key to exist, so contains has to
  // come before it.
  if (json.is_discarded() || !json.is_object() || !json.contains("apps") || !json["apps"].is_array()) {
    error = "catalogue.json in " + folder.string() + " is not a catalogue";
    return std::nullopt;
  }
  Catalogue catalogue;
  catalogue.folder = folder;
  catalogue.storeWebHost = Text(json, "storeWebHost");
  for (const auto& entry : json["apps"]) {
    if (!entry.is_object()) continue;
    PromotedApp app;
    app.appId = Text(entry, "appId");
    app.name = Text(entry, "name");
    app.type = Text(entry, "type");
    app.storePageId = Text(entry, "storePageId");
    app.ownImpression = entry.value("ownImpression", false);
    app.alternativeClickUrl = Text(entry, "alternativeClickUrl");
    // Gives an empty object for a missing unit, so the Text calls below yield empty file names
    // instead of failing.
    const auto unit = [&](const char* name) { return entry.contains(name) && entry[name].is_object() ? entry[name] : nlohmann::json::object(); };
    app.bannerStandard = Text(unit("banner"), "standard");
    app.bannerLarge = Text(unit("banner"), "large");
    app.interstitialHtml = Text(unit("interstitial"), "html");
    app.interstitialCreative = Text(unit("interstitial"), "creative");
    app.rewardedHtml = Text(unit("rewarded"), "html");
    app.rewardedCreative = Text(unit("rewarded"), "creative");
    app.squareCreative = Text(unit("square"), "creative");
    // An entry without an appId is dropped, since requests find apps by that id. The rest of the
    // catalogue still loads.
    if (!app.appId.empty()) catalogue.apps.push_back(std::move(app));
  }
  return catalogue;
}

std::vector<std::string> Catalogue::Files() const {
  std::vector<std::string> files;
  std::set<std::string> seen;
  for (const auto& app : apps) {
    for (const std::string* file : {&app.bannerStandard, &app.bannerLarge, &app.interstitialHtml, &app.interstitialCreative,
                                    &app.rewardedHtml, &app.rewardedCreative, &app.squareCreative}) {
      // insert reports true only for a name not seen before, so a file shared by two apps is
      // listed once, at its first place.
      if (!file->empty() && seen.insert(*file).second) files.push_back(*file);
    }
  }
  return files;
}

std::string PromoServerCore::ContentTypeOf(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  // Taken from the last dot, with the dot: "a.b.png" gives ".png". The comparison is
  // case-sensitive, so ".PNG" falls through to the default type.
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : fileName.substr(dot);
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".mp4") return "video/mp4";
  if (extension == ".html") return "text/html";
  if (extension == ".json") return "application/json";
  return "application/octet-stream";
}

// ".." fails on its first character and "a/b.png" on the slash, while "a.b.png" passes.
bool PromoServerCore::IsPlainFileName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
  });
}

std::string PromoServerCore::StorePage(const std::string& appId) const {
  return "https://" + catalogue_.storeWebHost + "/details?id=" + appId;
}

// The pointer refers into catalogue_.apps and stays valid only while that vector is unchanged.
// With duplicate ids the first entry wins.
const PromotedApp* PromoServerCore::Find(std::string_view appId) const {
  const auto found = std::find_if(catalogue_.apps.begin(), catalogue_.apps.end(), [&](const PromotedApp& app) { return app.appId == appId; });
  return found == catalogue_.apps.end() ? nullptr : &*found;
}

nlohmann::json PromoServerCore::QueueReply(const nlohmann::json& payload, const std::string& baseUrl) const {
  if (!payload.is_object()) throw std::invalid_argument("the payload is not an object");
  const std::string app = Text(payload, "app_id");
  if (app.empty()) throw std::invalid_argument("the payload names no app_id");
  // A set, so a unit asked for twice is answered once. Without an "ad_units" array it stays empty
  // and the reply carries an empty object.
  std::set<std::string> asked;
  if (const auto units = payload.find("ad_units"); units != payload.end() && units->is_array()) {
    for (const auto& unit : *units) {
      if (unit.is_string()) asked.insert(unit.get<std::string>());
    }
  }
  const std::string creatives = baseUrl + kCreativesPrefix;
  nlohmann::json adUnits = nlohmann::json::object();
  for (const char* unit : {"banner", "video", "interstitial", "rewarded"}) {
    // Only these four names are answered; other names in the payload are ignored.
    if (!asked.contains(unit)) continue;
    nlohmann::json list = nlohmann::json::array();
    for (const PromotedApp& promoted : catalogue_.apps) {
      // A game is not promoted to itself.
      if (promoted.appId == app) continue;
      nlohmann::json element = {
          {"app_id", promoted.appId},
          {"app_store_product_page_id", promoted.storePageId},
          {"alternative_click_url", promoted.alternativeClickUrl},
          {"app_name", promoted.name},
          {"click_url", baseUrl + kClickPrefix + promoted.appId},
          {"impression_url", promoted.ownImpression ? baseUrl + kImpressionPrefix + promoted.appId : std::string()},
          {"app_type", promoted.type},
      };
      // The view makes the comparisons below compare characters; comparing the bare pointers would
      // compare addresses.
      const std::string_view name = unit;
      if (name == "banner") {
        element["assets"] = {{"standard", creatives + promoted.bannerStandard}, {"ipad", creatives + promoted.bannerLarge}};
      } else if (name == "video") {
        element["assets"] = {{"video", creatives + promoted.squareCreative}};
      } else if (name == "interstitial") {
        element["assets"] = {{"html", creatives + promoted.interstitialHtml}, {"video", creatives + promoted.interstitialCreative}};
      } else {
        element["assets"] = {{"html", creatives + promoted.rewardedHtml}, {"video", creatives + promoted.rewardedCreative}};
      }
      list.push_back(std::move(element));
    }
    // A unit that was asked for gets its array even when no app is left to promote.
    adUnits[unit] = std::move(list);
  }
  return {{"app", app}, {"ad_units", adUnits}};
}

// Paths are matched whole or by prefix. A known path with the wrong method ends in the same 404 as
// an unknown one.
Response PromoServerCore::Handle(const Request& request, const std::string& baseUrl) {
  // The page the shop and the SDK ask to tell whether the device is online ("sdk.connectivityProbe").
  if (request.method == "GET" && request.path == "/connectivity") return Response{200, "text/plain", "ok", {}};
  if (request.method == "POST" && request.path == kQueuePath) return Queue(request, baseUrl);
  if (request.method == "POST" && request.path == kEventPath) return Event(request);
  if (request.method == "GET" && StartsWith(request.path, kCreativesPrefix)) {
    // Strips the prefix: "/creatives/a.png" leaves "a.png". The view points into request.path,
    // which outlives the call.
    return Creative(std::string_view(request.path).substr(std::string_view(kCreativesPrefix).size()));
  }
  if (request.method == "GET" && StartsWith(request.path, kClickPrefix)) {
    return Click(std::string_view(request.path).substr(std::string_view(kClickPrefix).size()));
  }
  if (request.method == "GET" && StartsWith(request.path, kImpressionPrefix)) {
    return Impression(std::string_view(request.path).substr(std::string_view(kImpressionPrefix).size()));
  }
  if (request.method == "GET" && request.path == kServerTimePath) return {200, "text/plain", ServerTime(), {}};
  return Error(404, "no such address");
}

std::string PromoServerCore::ServerTime() const {
  // The offset is added before the cut to whole seconds: 10:00:00 with an offset of 3600 seconds
  // reads 11:00:00. Neither value is guarded by the mutex, hence the need to set them before
  // serving.
  const auto now = std::chrono::time_point_cast<std::chrono::seconds>(clock_() + clockOffset_);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  // gmtime_r fills the local struct, whereas gmtime may share one buffer between threads.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

Response PromoServerCore::Queue(const Request& request, const std::string& baseUrl) {
  const auto payload = ParseObject(request.body);
  if (!payload) return Error(400, "the body is not a JSON object");
  // QueueReply reports an unusable payload by throwing; here that becomes a 400 with its message.
  try {
    return JsonResponse(200, QueueReply(*payload, baseUrl));
  } catch (const std::invalid_argument& error) {
    return Error(400, error.what());
  }
}

Response PromoServerCore::Event(const Request& request) {
  const auto payload = ParseObject(request.body);
  // Only event_type is checked. The other fields are stored as sent.
  if (!payload || Text(*payload, "event_type").empty()) return Error(400, "the body is not an event");
  {
    // The lock covers just the append; parsing and building the reply happen outside it.
    std::lock_guard lock(mutex_);
    events_.push_back(*payload);
  }
  return JsonResponse(200, {{"status", "ok"}});
}

Response PromoServerCore::Creative(std::string_view name) const {
  // Has to run before the name is joined to the folder, because the name comes straight from the
  // request path.
  if (!IsPlainFileName(name)) return Error(404, "no such creative");
  std::ifstream in(catalogue_.folder / std::string(name), std::ios::binary);
  if (!in) return Error(404, "no such creative");
  std::stringstream data;
  data << in.rdbuf();
  Response response;
  response.contentType = ContentTypeOf(name);
  response.body = data.str();
  return response;
}

Response PromoServerCore::Click(std::string_view appId) const {
  // An id must be in the catalogue before it goes into the Location header. The click itself is
  // not recorded.
  if (Find(appId) == nullptr) return Error(404, "no such app");
  Response response;
  response.status = 302;
  response.headers.emplace_back("Location", StorePage(std::string(appId)));
  return response;
}

Response PromoServerCore::Impression(std::string_view appId) {
  if (Find(appId) == nullptr) return Error(404, "no such app");
  {
    std::lock_guard lock(mutex_);
    // Each request adds an entry, so repeated impressions of one app stay countable.
    impressions_.emplace_back(appId);
  }
  Response response;
  response.status = 204;
  return response;
}

// Returns a copy made under the lock, so the caller can walk it while new events arrive.
std::vector<nlohmann::json> PromoServerCore::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::string> PromoServerCore::Impressions() const {
  std::lock_guard lock(mutex_);
  return impressions_;
}

}  // namespace PromoServer

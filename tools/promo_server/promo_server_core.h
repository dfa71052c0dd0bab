#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// The local promotional-ad server without its HTTP layer: what it answers to the queue and event
// exchanges, and the creatives, click and impression addresses it serves. The standalone tool and the
// tests' peer both put their own server in front of it.
namespace PromoServer {

// One promoted app and the file of each of its creatives.
struct PromotedApp {
  std::string appId;
  std::string name;
  std::string type;
  std::string storePageId;
  // The server gives it an impression address; the others are counted through display events.
  bool ownImpression = false;
  std::string alternativeClickUrl;
  std::string bannerStandard;
  std::string bannerLarge;
  std::string interstitialHtml;
  std::string interstitialCreative;
  std::string rewardedHtml;
  std::string rewardedCreative;
  std::string squareCreative;
};

// "catalogue.json" of a creatives folder.
struct Catalogue {
  std::filesystem::path folder;
  std::string storeWebHost;
  std::vector<PromotedApp> apps;

  // None, with `error` saying why, for a folder without a readable catalogue.
  static std::optional<Catalogue> Load(const std::filesystem::path& folder, std::string& error);
  // Every creative file the apps name, each once.
  std::vector<std::string> Files() const;
};

struct Request {
  std::string method;
  std::string path;
  std::string body;
};

struct Response {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

class PromoServerCore {
 public:
  static constexpr const char* kQueuePath = "/api/queue";
  static constexpr const char* kEventPath = "/api/event";
  static constexpr const char* kCreativesPrefix = "/creatives/";
  static constexpr const char* kClickPrefix = "/click/";
  static constexpr const char* kImpressionPrefix = "/impression/";
  // The garage's server-time page: the server's clock in UTC, "yyyy-MM-ddTHH:mm:ssZ".
  static constexpr const char* kServerTimePath = "/date.php";

  using Clock = std::function<std::chrono::system_clock::time_point()>;

  explicit PromoServerCore(Catalogue catalogue) : catalogue_(std::move(catalogue)) {}

  // `baseUrl` is the server as its clients reach it ("http://127.0.0.1:8787"): the addresses in a
  // queue reply start with it. Safe from several threads at once.
  Response Handle(const Request& request, const std::string& baseUrl);

  // The reply to a queue request: the catalogue's apps for each unit the payload asks for, for the
  // payload's app. Throws std::invalid_argument for a payload that is not one.
  nlohmann::json QueueReply(const nlohmann::json& payload, const std::string& baseUrl) const;

  // The display events and impressions received, oldest first.
  std::vector<nlohmann::json> Events() const;
  std::vector<std::string> Impressions() const;
  const Catalogue& GetCatalogue() const { return catalogue_; }

  // What the server-time page tells: the clock (the system's unless set) plus the offset, which lets
  // a player see hours of garage production at once. Set both before serving.
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  void SetClockOffset(std::chrono::seconds offset) { clockOffset_ = offset; }
  std::string ServerTime() const;

  // By the file's extension; "application/octet-stream" for one not known.
  static std::string ContentTypeOf(std::string_view fileName);
  // A plain file name: no folders, nothing hidden, nothing to escape the creatives folder with.
  static bool IsPlainFileName(std::string_view name);
  // "https://<store host>/details?id=<app>", where a click on the app leads.
  std::string StorePage(const std::string& appId) const;

 private:
  Response Queue(const Request& request, const std::string& baseUrl);
  Response Event(const Request& request);
  Response Creative(std::string_view name) const;
  Response Click(std::string_view appId) const;
  Response Impression(std::string_view appId);
  const PromotedApp* Find(std::string_view appId) const;

  Catalogue catalogue_;
  Clock clock_ = [] { return std::chrono::system_clock::now(); };
  std::chrono::seconds clockOffset_{0};
  mutable std::mutex mutex_;
  std::vector<nlohmann::json> events_;
  std::vector<std::string> impressions_;
};

}  // namespace PromoServer

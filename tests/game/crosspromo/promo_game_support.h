#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "framework/crosspromo/square/embedded_square.h"
#include "framework/crosspromo/vosk/vosk_waterfall_source.h"
#include "game/crosspromo/cross_promo_controller.h"
#include "platform/desktop/url_opener.h"
#include "tests/peers/promo_peer.h"

// What the game's promotional ads look like from the outside in a whole-game test: the framework
// pointed at a local promotional-ad server, the URL opener recording instead of launching, and what
// the server saw of impressions and clicks.
namespace GameTesting::Promo {

// The "CrossPromo" and "CrossPromo.Vosk" nodes of the shipped configuration, with the server moved
// to the peer: members of the framework configuration, to follow other nodes after a comma.
inline std::string FrameworkNodes(const TestPeers::PromoPeer& peer) {
  return "\"CrossPromo\": {\"waterfallsSource\": \"" + std::string(Velmora::CrossPromo::Vosk::VoskWaterfallSource::kTypeName) +
         "\"}, \"CrossPromo.Vosk\": {\"serviceUrl\": \"" + peer.ServiceUrl() + "\", \"bannerHtmlContainer\": \"" +
         peer.CreativeUrl("banner.html") + "\"}";
}

// Every address the game asked the URL opener for, none of them launched, while it lives.
class RecordedUrls {
 public:
  RecordedUrls() {
    previous_ = Platform::UrlOpener::SetLauncher([this](const std::vector<std::string>& arguments) {
      const std::lock_guard lock(mutex_);
      opened_.push_back(arguments.back());
      return true;
    });
  }
  ~RecordedUrls() { Platform::UrlOpener::SetLauncher(std::move(previous_)); }
  RecordedUrls(const RecordedUrls&) = delete;
  RecordedUrls& operator=(const RecordedUrls&) = delete;

  std::vector<std::string> Opened() const {
    const std::lock_guard lock(mutex_);
    return opened_;
  }
  bool Contains(const std::string& url) const {
    const auto opened = Opened();
    return std::find(opened.begin(), opened.end(), url) != opened.end();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
  Platform::UrlOpener::Launcher previous_;
};

// Where a click on the app leads: its own page when the server names one, else the store's page in
// the store's scheme.
inline std::string ClickAddress(const TestPeers::PromoPeer& peer, const std::string& appId) {
  for (const auto& app : peer.Catalogue().apps) {
    if (app.appId == appId && !app.alternativeClickUrl.empty()) return app.alternativeClickUrl;
  }
  return "market://details?id=" + appId;
}

// The server counted an impression of the app's ad at that placement: through the app's own
// impression address, or as a display event.
inline bool ImpressionReached(const TestPeers::PromoPeer& peer, const std::string& appId, const std::string& placement) {
  if (peer.RequestsTo("/impression/" + appId) > 0) return true;
  const auto events = peer.EventBodies();
  return std::any_of(events.begin(), events.end(), [&](const nlohmann::json& event) {
    return event.value("promoted_app_id", "") == appId && event.value("placement_name", "") == placement;
  });
}

inline std::size_t ClicksReached(const TestPeers::PromoPeer& peer, const std::string& appId) {
  return peer.RequestsTo("/click/" + appId);
}

// The menu's square (the scene singleton; the seam's lookup has the same name).
inline CrossPromoController* Square() { return Utils::SceneSingleton<CrossPromoController>::Instance(); }

// The square on the menu with an ad playing in it and its frame fully faded in.
inline bool SquareDisplayed() {
  auto* square = Square();
  if (square == nullptr || !square->CurrentAd() || !square->HostShown()) return false;
  const auto* frame = square->GameObject().GetComponent<Engine::CanvasGroup>();
  return frame != nullptr && frame->alpha == 1.0f && frame->blocksRaycasts;
}

// Gone: no ad, its frame faded out and letting touches through.
inline bool SquareGone() {
  auto* square = Square();
  if (square == nullptr || square->CurrentAd()) return false;
  const auto* frame = square->GameObject().GetComponent<Engine::CanvasGroup>();
  return frame != nullptr && frame->alpha == 0.0f && !frame->blocksRaycasts;
}

}  // namespace GameTesting::Promo

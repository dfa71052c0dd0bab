#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "platform/desktop/web_view_ads_plugin.h"

namespace Platform {

// The web-view ads drawn in the game from their downloaded creative: a banner along the bottom of
// the screen, a full-screen ad over a dark backdrop that takes every pointer, each with a close
// button; a tap on the creative is the ad's click. A video creative plays silently into a texture,
// looping. A rewarded ad grants its reward when closed after its video played through once. The
// objects live in the current world, survive scene loads and go when the ad closes.
class WebViewAdModalOverlay : public WebViewAdOverlay {
 public:
  static constexpr const char* kRootName = "Web View Ad";
  static constexpr const char* kBackdropName = "Backdrop";
  static constexpr const char* kCreativeName = "Creative";
  static constexpr const char* kCloseButtonName = "Close Button";
  // Below the privacy popup, above the game's canvases.
  static constexpr int kSortingOrder = 29000;

  void Open(const WebViewAdView& view) override;
  void Close(const std::string& adId) override;

  // The ad's root object while it is on screen.
  Engine::SceneObject* Root(const std::string& adId) const;

 private:
  std::map<std::string, Engine::Ref<Engine::SceneObject>> roots_;
};

}  // namespace Platform

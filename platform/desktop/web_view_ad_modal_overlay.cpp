/*
 * Builds one UI tree for each open web-view ad and tears it down again. Open replaces any tree
 * with the same ad id, adds the creative as a still image or a looping video, adds a close button,
 * and records the root in roots_. Taps and the close button change nothing here directly: they
 * call WebViewAdsPlugin, which reports the event and, for a close, later calls this class's Close
 * through the main-thread queue. Full-screen creatives also carry a behaviour that keeps resizing
 * them to the window.
 */
#include "platform/desktop/web_view_ad_modal_overlay.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/console.h"
#include "engine/math/color.h"
#include "engine/render/render_texture.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/texture_image.h"
#include "engine/video/video_player.h"
#include "engine/ui/overlay_parts.h"

namespace Platform {
namespace {

using Engine::OverlayParts::MakeChild;

constexpr const char* kNoWorld = "Web-view ad overlay: there is no world to draw it in";
constexpr const char* kUnreadable = "Web-view ad overlay: the creative cannot be read: ";

constexpr Engine::Vector2 kReferenceResolution{1280.0f, 720.0f};
constexpr Engine::Vector2 kBannerSize{640.0f, 100.0f};
// Only the starting size of a full-screen creative: FitCreative overwrites it from the area
// actually available. The banner keeps its fixed size, since it gets no FitCreative.
constexpr Engine::Vector2 kFullScreenSize{960.0f, 540.0f};
constexpr Engine::Vector2 kCloseSize{56.0f, 56.0f};
// Between a full-screen creative and the screen's edges, and between the close button and its corner.
constexpr float kFullScreenMargin = 16.0f;
// The texture is square whatever the video's shape, so FitCreative takes the proportions from the
// player's own width and height and not from this texture.
constexpr int kVideoTextureSize = 512;
constexpr Engine::Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.85f};
constexpr Engine::Color kCloseColor{0.15f, 0.15f, 0.15f, 0.9f};

// A full-screen creative keeps its own shape: as large as the screen allows less a margin, centred,
// as the host page shows it ("object-fit: contain"), in a portrait window as in a landscape one.
// Until a video has told its size the whole area is used.
class FitCreative : public Engine::Behaviour {
 public:
  // Null for a video and for an image that could not be read; NativeSize then asks the player, if
  // there is one.
  std::shared_ptr<const Engine::TextureImage> image;

 protected:
  // Fits again on every call, so a resized window or a video size that arrives late is picked up.
  // In a 1280 x 720 area the margins leave 1248 x 688; a 1000 x 1000 image gets the smaller of the
  // scales 1.248 and 0.688 and is shown at 688 x 688.
  void LateUpdate() override {
    auto* rect = GameObject().GetComponent<Engine::RectTransform>();
    auto* parent = GameObject().Transform().Parent();
    auto* area = parent != nullptr ? parent->GameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (rect == nullptr || area == nullptr) return;
    const Engine::Rect bounds = area->Rect();
    const float width = std::max(0.0f, bounds.width - 2.0f * kFullScreenMargin);
    const float height = std::max(0.0f, bounds.height - 2.0f * kFullScreenMargin);
    Engine::Vector2 size{width, height};
    const auto [w, h] = NativeSize();
    // Guards the divisions below against a size that is still zero; in that case the creative
    // fills the area inside the margins.
    if (w > 0 && h > 0 && width > 0.0f && height > 0.0f) {
      const float scale = std::min(width / static_cast<float>(w), height / static_cast<float>(h));
      size = {static_cast<float>(w) * scale, static_cast<float>(h) * scale};
    }
    rect->SetSizeDelta(size);
  }

 private:
  std::pair<int, int> NativeSize() const {
    if (image) return {image->width, image->height};
    if (const auto* player = GameObject().GetComponent<Engine::VideoPlayer>()) return {player->Width(), player->Height()};
    return {0, 0};
  }
};

// The creative's tap: the ad's click, reported by the plug-in like the device's.
class CreativeTap : public Engine::Behaviour, public Engine::IPointerClickHandler {
 public:
  explicit CreativeTap(std::string adId) : adId_(std::move(adId)) {}
  void OnPointerClick(Engine::PointerEventData&) override { WebViewAdsPlugin::Click(adId_); }

 private:
  std::string adId_;
};

Engine::SceneObject& MakeRoot() {
  return Engine::OverlayParts::MakeRoot(WebViewAdModalOverlay::kRootName, WebViewAdModalOverlay::kSortingOrder, kReferenceResolution);
}

// Null when the file cannot be opened; Open then logs a warning and leaves the picture without a
// texture.
std::shared_ptr<const Engine::TextureImage> ReadImage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  // The braces matter: with parentheses this line would declare a function instead of reading the
  // file.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return Engine::TextureImage::Decode(path, bytes);
}

}  // namespace

void WebViewAdModalOverlay::Open(const WebViewAdView& view) {
  if (Engine::World::TryCurrent() == nullptr) {
    Engine::Console::Error(kNoWorld);
    return;
  }
  // roots_ holds one root per id, so an earlier tree must go first or its entry would be
  // overwritten and nothing could close it.
  Close(view.adId);
  auto& root = MakeRoot();
  Engine::SceneManager::DontDestroyOnLoad(root);
  const bool banner = view.kind == WebViewAdKind::Banner;
  const Engine::Vector2 size = banner ? kBannerSize : kFullScreenSize;
  // Puts the banner's lower edge on the bottom of the reference screen: -360 + 50 gives a centre
  // at y = -310.
  const Engine::Vector2 center = banner ? Engine::Vector2{0.0f, -kReferenceResolution.y / 2.0f + kBannerSize.y / 2.0f}
                                        : Engine::Vector2{0.0f, 0.0f};
  std::shared_ptr<const Engine::TextureImage> still;
  if (!banner) {
    auto& backdrop = MakeChild(root, kBackdropName, {0.0f, 0.0f}, {0.0f, 0.0f});
    Engine::EnsureRectTransform(backdrop).Stretch();
    auto& dim = backdrop.AddComponent<Engine::Image>();
    dim.color = kBackdropColor;
    // Takes the pointers that miss the creative, so they do not reach the canvases below; the
    // backdrop has no click handler of its own.
    dim.raycastTarget = true;
  }

  auto& creative = MakeChild(root, kCreativeName, center, size);
  auto& picture = creative.AddComponent<Engine::RawImage>();
  picture.raycastTarget = true;
  creative.AddComponent<CreativeTap>(view.adId);
  // A rewarded ad's reward is earned by watching: its video has to play through once.
  auto watched = std::make_shared<bool>(!view.isVideo);
  if (view.isVideo) {
    auto texture = std::make_shared<Engine::RenderTexture>(kVideoTextureSize, kVideoTextureSize, 0);
    picture.renderTexture = texture;
    auto& player = creative.AddComponent<Engine::VideoPlayer>();
    // Playback starts with the explicit Play below, once the target texture, the loop handler and
    // the address are set.
    player.playOnAwake = false;
    player.renderMode = Engine::VideoRenderMode::RenderTexture;
    player.targetTexture = texture;
    player.audioOutputMode = Engine::VideoAudioOutputMode::None;
    player.isLooping = true;
    // The flag is shared with the close button's handler. It turns true at the end of the first
    // pass and stays true through later loops; closing before that reports no reward.
    player.loopPointReached.Add([watched](Engine::VideoPlayer&) { *watched = true; });
    player.SetUrl(view.creativePath);
    player.Play();
  } else if (auto image = ReadImage(view.creativePath)) {
    // Keeps a second reference for FitCreative before the next line moves the first one into the
    // picture.
    still = image;
    picture.texture = std::move(image);
  } else {
    Engine::Console::Warning(kUnreadable + view.creativePath);
  }

  if (!banner) creative.AddComponent<FitCreative>().image = still;

  // A full-screen ad's close button stays in the screen's top right corner, whatever the window's
  // shape; the banner's sits on its own corner.
  const Engine::Vector2 closeAt{center.x + size.x / 2.0f - kCloseSize.x / 2.0f, center.y + size.y / 2.0f - kCloseSize.y / 2.0f};
  auto& close = MakeChild(root, kCloseButtonName, closeAt, kCloseSize);
  if (!banner) {
    auto& corner = Engine::EnsureRectTransform(close);
    corner.SetAnchorsAndPivot({1.0f, 1.0f}, {1.0f, 1.0f});
    corner.SetAnchoredPosition({-kFullScreenMargin, -kFullScreenMargin});
  }
  close.AddComponent<Engine::Image>().color = kCloseColor;
  auto& label = MakeChild(close, "Label", {0.0f, 0.0f}, kCloseSize).AddComponent<Engine::Text>();
  label.SetText("X");
  label.Settings().fontSize = 28.0f;
  label.Settings().alignment = Engine::TextAnchor::MiddleCenter;
  label.Settings().richText = false;
  label.color = Engine::Color::White();
  // Lets the pointer through to the button's image beneath the letter.
  label.raycastTarget = false;
  // The id is captured by value because the view is only borrowed for this call. The plug-in
  // queues the overlay's Close, so the button is not destroyed inside its own click handler.
  close.AddComponent<Engine::Button>().onClick += [adId = view.adId, watched] { WebViewAdsPlugin::Close(adId, *watched); };

  roots_[view.adId] = &root;
}

void WebViewAdModalOverlay::Close(const std::string& adId) {
  const auto found = roots_.find(adId);
  if (found == roots_.end()) return;
  // The reference may already be empty if the object was destroyed some other way; the entry is
  // erased in both cases.
  if (auto* root = found->second.Get()) Engine::Destroy(*root);
  roots_.erase(found);
}

Engine::SceneObject* WebViewAdModalOverlay::Root(const std::string& adId) const {
  const auto found = roots_.find(adId);
  return found == roots_.end() ? nullptr : found->second.Get();
}

}  // namespace Platform

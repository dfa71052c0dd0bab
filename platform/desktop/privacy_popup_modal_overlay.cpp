/*
 * Draws the privacy popup as scene objects and reports the player's acceptance through a callback.
 * Open builds the root, backdrop, panel and buttons in one go and keeps a reference to the root,
 * which marks the popup as open until Close destroys it. The accept button only runs the callback;
 * it doesn't take the popup down, so the owner has to call Close. The click handlers hold their
 * own copies or references and don't point back at this object.
 */
#include "platform/desktop/privacy_popup_modal_overlay.h"

#include <string>
#include <utility>

#include "engine/core/console.h"
#include "engine/math/color.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/overlay_parts.h"
#include "platform/desktop/url_opener.h"

namespace Platform {
namespace {

// The texts come from localization data: OverlayParts::AddText keeps them from acting as markup.
using Engine::OverlayParts::AddText;
using Engine::OverlayParts::MakeChild;

constexpr const char* kAlreadyOpen = "Privacy popup overlay is open already: the second one is not drawn";
constexpr const char* kNoWorld = "Privacy popup overlay: there is no world to draw it in";

// Laid out for this screen; the scaler keeps the proportions on others.
constexpr Engine::Vector2 kReferenceResolution{1280.0f, 720.0f};
// Child positions are offsets from the panel's centre: the link buttons, 310 wide at -175 and 175,
// span -330 to -20 and 20 to 330, inside the half width of 360.
constexpr Engine::Vector2 kPanelSize{720.0f, 440.0f};
constexpr Engine::Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.65f};
constexpr Engine::Color kPanelColor{0.96f, 0.96f, 0.96f, 1.0f};
constexpr Engine::Color kLinkColor{0.85f, 0.89f, 0.96f, 1.0f};
constexpr Engine::Color kAcceptColor{0.18f, 0.55f, 0.27f, 1.0f};
constexpr Engine::Color kTextColor{0.1f, 0.1f, 0.1f, 1.0f};
constexpr Engine::Color kCancelColor{0.7f, 0.1f, 0.1f, 1.0f};

// Shared by the buttons' handlers, which may outlive the overlay object (a plug-in reset drops the
// overlay while its objects still stand until the frame ends): one accept per popup.
struct Answer {
  std::function<void()> accept;
  bool given = false;

  void Give() {
    if (given) return;
    // Set before the call, so a click that arrives while accept is running does nothing.
    given = true;
    if (accept) accept();
  }
};

// The backdrop's click: the player tried to get past the popup without accepting.
class LeaveAttempt : public Engine::Behaviour, public Engine::IPointerClickHandler {
 public:
  explicit LeaveAttempt(Engine::Ref<Engine::SceneObject> message) : message_(std::move(message)) {}
  void OnPointerClick(Engine::PointerEventData&) override {
    // The reference reads as null once the message object is destroyed, and a late click is then
    // ignored.
    if (auto* message = message_.Get()) message->SetActive(true);
  }

 private:
  Engine::Ref<Engine::SceneObject> message_;
};

Engine::SceneObject& MakeRoot() {
  return Engine::OverlayParts::MakeRoot(PrivacyPopupModalOverlay::kRootName, PrivacyPopupModalOverlay::kSortingOrder,
                                kReferenceResolution);
}

Engine::Button& MakeButton(Engine::SceneObject& parent, const std::string& name, const std::string& label,
                           Engine::Vector2 center, Engine::Vector2 size, Engine::Color color, Engine::Color textColor) {
  auto& object = MakeChild(parent, name, center, size);
  object.AddComponent<Engine::Image>().color = color;
  auto& button = object.AddComponent<Engine::Button>();
  auto& text = MakeChild(object, PrivacyPopupModalOverlay::kLabelName, {0.0f, 0.0f}, size);
  AddText(text, label, 22.0f, textColor);
  return button;
}

}  // namespace

// Needs a current world and no popup of its own still open; otherwise it logs, builds nothing and
// drops accept uncalled.
void PrivacyPopupModalOverlay::Open(const PrivacyPopupTexts& texts, std::function<void()> accept) {
  if (root_) {
    Engine::Console::Warning(kAlreadyOpen);
    return;
  }
  if (Engine::World::TryCurrent() == nullptr) {
    Engine::Console::Error(kNoWorld);
    return;
  }
  auto answer = std::make_shared<Answer>(Answer{std::move(accept)});
  auto& root = MakeRoot();
  Engine::SceneManager::DontDestroyOnLoad(root);

  auto& backdrop = MakeChild(root, kBackdropName, {0.0f, 0.0f}, {0.0f, 0.0f});
  // The zero size above is a placeholder: stretching fits the backdrop to its parent.
  Engine::EnsureRectTransform(backdrop).Stretch();
  auto& dim = backdrop.AddComponent<Engine::Image>();
  dim.color = kBackdropColor;
  dim.raycastTarget = true;

  auto& panel = MakeChild(root, kPanelName, {0.0f, 0.0f}, kPanelSize);
  panel.AddComponent<Engine::Image>().color = kPanelColor;
  AddText(MakeChild(panel, kTitleName, {0.0f, 170.0f}, {660.0f, 56.0f}), texts.title, 30.0f, kTextColor);
  AddText(MakeChild(panel, kMessageName, {0.0f, 75.0f}, {660.0f, 120.0f}), texts.description, 20.0f, kTextColor);

  // Copied because texts is only a reference to the caller's data, while the click handlers run
  // long after Open returns.
  const std::string privacyUrl = texts.privacyPolicyUrl;
  const std::string termsUrl = texts.termsUrl;
  MakeButton(panel, kPrivacyPolicyButtonName, texts.privacyPolicyButtonLabel, {-175.0f, -35.0f}, {310.0f, 52.0f},
             kLinkColor, kTextColor)
      .onClick += [privacyUrl] { UrlOpener::Open(privacyUrl); };
  MakeButton(panel, kTermsButtonName, texts.termsButtonLabel, {175.0f, -35.0f}, {310.0f, 52.0f}, kLinkColor,
             kTextColor)
      .onClick += [termsUrl] { UrlOpener::Open(termsUrl); };

  auto& cancel = MakeChild(panel, kCancelMessageName, {0.0f, -95.0f}, {660.0f, 34.0f});
  AddText(cancel, texts.cancelMessage, 18.0f, kCancelColor);
  // Hidden until the backdrop is clicked; nothing here hides it again, so it then stays up until
  // Close.
  cancel.SetActive(false);
  backdrop.AddComponent<LeaveAttempt>(Engine::Ref<Engine::SceneObject>(&cancel));

  MakeButton(panel, kAcceptButtonName, texts.acknowledgeButtonLabel, {0.0f, -170.0f}, {380.0f, 64.0f}, kAcceptColor,
             Engine::Color::White())
      .onClick += [answer] { answer->Give(); };

  root_ = &root;
}

void PrivacyPopupModalOverlay::Close() {
  if (auto* root = root_.Get()) Engine::Destroy(*root);
  // Cleared at once rather than when the destruction takes effect, so Open can build a new popup
  // in the same frame.
  root_ = nullptr;
}

}  // namespace Platform

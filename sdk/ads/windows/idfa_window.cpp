#include "sdk/ads/windows/idfa_window.h"

#include <string>
#include <utility>

#include "engine/math/color.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/overlay_parts.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/scene/transform.h"
#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"
#include "framework/privacy/i_consent_service.h"

namespace Tallwick::Zestplay {

namespace {

using ::Velmora::Privacy::ConsentStatus;
using ::Velmora::Privacy::ConsentType;
using ::Velmora::Privacy::IConsentService;

// The window's words by localization key, each with the English form it shows when the
// localization has none.
struct Words {
  // The label's path under the window.
  const char* path;
  const char* key;
  const char* english;
};
constexpr Words kWords[] = {
    {"Panel/Title", "idfa_title", "Ads that fit you"},
    {"Panel/Text", "idfa_text",
     "Rope Duel is free because of ads. On the next screen you can allow the game to use your "
     "device's advertising identifier, so that the ads you see match what you like. You can change "
     "this later in the system settings."},
    {"Panel/ConfirmButton/Label", "idfa_continue", "Continue"},
};

std::string Localized(const Words& words) {
  auto localization = ::Velmora::Core::Localization();
  std::string text;
  if (localization && localization->TryGetString(words.key, text) && !text.empty()) return text;
  return words.english;
}

constexpr Engine::Vector2 kReferenceResolution{1080.0f, 1920.0f};
// Above the game's screens, below the system question and the ads drawn by the platform.
constexpr int kSortingOrder = 27000;

}  // namespace

bool IdfaWindow::CanShow() const {
  auto consent = ::Velmora::Core::GetService<IConsentService>();
  return consent && consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) == ConsentStatus::Unknown;
}

void IdfaWindow::TryShowing(std::function<void()> onFinishedAction) {
  onFinished.Clear();
  if (onFinishedAction) onFinished += std::move(onFinishedAction);
  if (CanShow()) {
    Show();
    return;
  }
  Finish();
}

void IdfaWindow::ShowIdfa() {
  Hide(false);
  auto consent = ::Velmora::Core::GetService<IConsentService>();
  if (!consent) {
    Finish();
    return;
  }
  ::Engine::Ref<IdfaWindow> self(this);
  // Granted, denied or failed: the start-up goes on all the same.
  consent->AskForConsentAsync(ConsentType::AdvertisingIdentifier).Then([self](const auto&) {
    if (IdfaWindow* window = self.Get()) window->Finish();
  });
}

void IdfaWindow::Init() {
  WindowSingleton::Init();
  RegisterInstance();
}

// In the language of the moment it shows: the window comes up once, early in the start-up.
void IdfaWindow::OnStartShowing() {
  for (const auto& words : kWords) {
    auto* at = Transform().Find(words.path);
    auto* label = at ? at->GameObject().GetComponent<Engine::Text>() : nullptr;
    if (label) label->SetText(Localized(words));
  }
}

void IdfaWindow::Finish() {
  // Cleared before it runs: the action may hand the window a new one.
  ::Engine::Event<> finished = std::move(onFinished);
  onFinished.Clear();
  finished.Raise();
}

IdfaWindow& BuildIdfaWindow() {
  auto& root = Engine::OverlayParts::MakeRoot(IdfaWindow::kObjectName, kSortingOrder, kReferenceResolution);
  // Inactive until all its parts are in: the window sets itself up on activation and looks for them.
  root.SetActive(false);
  root.AddComponent<Engine::CanvasGroup>();

  auto& backdrop = Engine::OverlayParts::MakeChild(root, "Backdrop", {0.0f, 0.0f}, {0.0f, 0.0f});
  Engine::EnsureRectTransform(backdrop).Stretch();
  auto& dim = backdrop.AddComponent<Engine::Image>();
  dim.color = IdfaWindowLook::kBackdrop;
  dim.raycastTarget = true;

  auto& panel = Engine::OverlayParts::MakeChild(root, "Panel", {0.0f, 0.0f}, {900.0f, 1100.0f});
  panel.AddComponent<Engine::Image>().color = IdfaWindowLook::kPanel;
  Engine::OverlayParts::AddText(Engine::OverlayParts::MakeChild(panel, "Title", {0.0f, 400.0f}, {820.0f, 140.0f}), kWords[0].english, 64.0f, IdfaWindowLook::kTitle);
  Engine::OverlayParts::AddText(Engine::OverlayParts::MakeChild(panel, "Text", {0.0f, 40.0f}, {780.0f, 520.0f}), kWords[1].english, 40.0f, IdfaWindowLook::kText);

  auto& confirm = Engine::OverlayParts::MakeChild(panel, "ConfirmButton", {0.0f, -400.0f}, {560.0f, 150.0f});
  confirm.AddComponent<Engine::Image>().color = IdfaWindowLook::kConfirm;
  Engine::OverlayParts::AddText(Engine::OverlayParts::MakeChild(confirm, "Label", {0.0f, 0.0f}, {540.0f, 140.0f}), kWords[2].english, 52.0f, IdfaWindowLook::kText);

  auto& window = root.AddComponent<IdfaWindow>();
  window.autoInitialize = true;
  ::Engine::Ref<IdfaWindow> self(&window);
  confirm.AddComponent<Engine::Button>().onClick += [self] {
    if (IdfaWindow* alive = self.Get()) alive->ShowIdfa();
  };
  root.SetActive(true);
  return window;
}

}  // namespace Tallwick::Zestplay

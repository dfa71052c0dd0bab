/*
 * Runs a window through its states: Initialize takes it from Init to Hidden, and from there shows
 * and hides pass through Showing and Hiding, where the fade runs. The public calls settle the
 * completion callback and the back window, then go to ShowCore or HideCore, which notify handlers
 * and listeners and either start a fade or finish at once. A fade's completion calls the same
 * FinishShow or FinishHide as the instant path. Handlers may reverse the change at any step, so
 * state_ is checked again after each one.
 */
#include "game/foundation/windows/window.h"

#include <algorithm>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/console.h"
#include "engine/scene/transform.h"
#include "engine/ui/base_raycaster.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/foundation/controller/named_sound_player.h"
#include "game/foundation/transitions/transitions_manager.h"

namespace Utils::UI {

namespace {

constexpr const char* kMissingParts = ": a window needs a Canvas, a CanvasGroup and a raycaster on its object";

// smoothstep(0, 1, p): the fades ease in and out rather than move linearly.
float Ease(float progress) {
  // The curve turns back outside 0 to 1: without the clamp, 1.5 would give 2.25 * (3 - 3) = 0, a
  // faded-out window.
  const float p = std::clamp(progress, 0.0f, 1.0f);
  return p * p * (3.0f - 2.0f * p);
}

}  // namespace

// The copy is a fresh window: scene settings and bindings, none of the original's running state.
Window::Window(const Window& other)
    : Behaviour(other),
      autoInitialize(other.autoInitialize),
      hideShowTransition(other.hideShowTransition),
      transitionDuration(other.transitionDuration),
      ShownSound(other.ShownSound),
      UHidden(other.UHidden),
      UShown(other.UShown),
      UStartShowing(other.UStartShowing),
      UStartHiding(other.UStartHiding),
      Hidden(other.Hidden),
      Shown(other.Shown),
      StartShowing(other.StartShowing),
      StartHiding(other.StartHiding) {}


void Window::OnCreated() {
  if (autoInitialize) Initialize();
}

void Window::OnDestroy() {
  // A fade must not call back into a window that is gone.
  if (!showTransition_ && !hideTransition_) return;
  if (auto* manager = TransitionsManager::Instance()) {
    manager->StopTransition(showTransition_);
    manager->StopTransition(hideTransition_);
  }
}

void Window::Initialize() {
  canvas_ = GameObject().GetComponent<::Engine::Canvas>();
  canvasGroup_ = GameObject().GetComponent<::Engine::CanvasGroup>();
  raycaster_ = GameObject().GetComponent<::Engine::BaseRaycaster>();
  // A missing part is logged but does not stop the setup; the setters below skip whatever is null.
  if (!canvas_ || !canvasGroup_ || !raycaster_) ::Engine::Console::Error(GameObject().Name() + kMissingParts, this);

  Transform().SetLocalPosition(glm::vec3(0.0f));
  Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Transform().SetLocalScale(glm::vec3(1.0f));

  for (const auto& listener : Listeners()) {
    if (auto* alive = listener.Get()) alive->OnInited();
  }
  initializing_ = true;
  // An instant hide, so the window starts out transparent with its canvas and raycaster off. The
  // flag lets HideCore work in Init, and listeners get OnInited before this first OnHide.
  HideCore(false);
  initializing_ = false;
  Init();
}

void Window::Show() {
  if (!IsHidden()) return;
  onShowCompleted_ = nullptr;
  ShowCore(hideShowTransition);
}

void Window::Show(Callback onShowCompleted) {
  if (!IsHidden()) {
    if (onShowCompleted) onShowCompleted();
    return;
  }
  // Stored before ShowCore, since without a fade FinishShow runs, and calls it, inside that call.
  onShowCompleted_ = std::move(onShowCompleted);
  ShowCore(hideShowTransition);
}

void Window::Show(Window* backWindow, Callback onShowCompleted) {
  backWindow_ = backWindow;
  // HideCore rather than Hide: the back window keeps its own remembered window and does not bring
  // it up here.
  if (backWindow != nullptr && !backWindow->IsHidden()) backWindow->HideCore(backWindow->hideShowTransition);
  Show(std::move(onShowCompleted));
}

void Window::Hide() {
  if (auto* back = backWindow_.Get(); back != nullptr && back->IsHidden()) {
    // FinishShow leaves the callback in place, so without this the back window would run the one
    // from its earlier show again.
    back->onShowCompleted_ = nullptr;
    back->ShowCore(back->hideShowTransition);
  }
  backWindow_.Reset();
  if (!IsHidden()) HideCore(hideShowTransition);
}

void Window::InternalHideWindow() {
  if (!IsHidden()) HideCore(hideShowTransition);
}

// A window still fading in counts as not hidden, so toggling it hides it, back window included;
// one fading out is shown again.
void Window::Toggle() {
  if (!IsHidden()) {
    Hide();
    return;
  }
  onShowCompleted_ = nullptr;
  ShowCore(hideShowTransition);
}

void Window::ShowCore(bool withTransition) {
  if (!IsHidden()) return;
  // PrepareFade stands first so that it runs even for an instant change; otherwise && would skip
  // it and an old fade would go on moving the alpha.
  const bool fade = PrepareFade() && withTransition;

  // A handler that hides the window again ends this show: going on would show it regardless.
  state_ = State::Showing;
  StartShowing.Raise(*this);
  if (state_ != State::Showing) return;
  UStartShowing.Raise();
  if (state_ != State::Showing) return;
  OnStartShowing();
  if (state_ != State::Showing) return;

  // The canvas must be on for the fade to be seen, but the raycaster waits for FinishShow, so a
  // window fading in takes no input.
  SetCanvasEnabled(true);
  for (const auto& listener : Listeners()) {
    if (auto* alive = listener.Get()) alive->OnShow();
  }
  if (state_ != State::Showing) return;

  if (fade) {
    showTransition_ = StartFade(true);
  } else {
    FinishShow();
  }
}

void Window::HideCore(bool withTransition) {
  if (IsHidden()) return;
  // Only Initialize takes a window out of Init: a hide before it would leave a window that never
  // cached its canvas looking ready to be shown.
  if (state_ == State::Init && !initializing_) return;
  const bool fade = PrepareFade() && withTransition;

  state_ = State::Hiding;
  StartHiding.Raise(*this);
  if (state_ != State::Hiding) return;
  UStartHiding.Raise();
  if (state_ != State::Hiding) return;
  OnStartHiding();
  if (state_ != State::Hiding) return;

  for (const auto& listener : Listeners()) {
    if (auto* alive = listener.Get()) alive->OnHide();
  }
  if (state_ != State::Hiding) return;
  // The window stops taking input as soon as it starts to go, not when its fade ends.
  SetRaycasterEnabled(false);

  if (fade) {
    hideTransition_ = StartFade(false);
  } else {
    FinishHide();
  }
}

// Ends both the faded and the instant show, so it sets the alpha itself. The state is already
// Shown when the callback and the events run.
void Window::FinishShow() {
  state_ = State::Shown;
  SetAlpha(1.0f);
  SetRaycasterEnabled(true);
  if (!ShownSound.empty()) {
    if (auto* sounds = ::Engine::FindObjectOfType<INamedSoundPlayer>()) sounds->PlayNamedSound(ShownSound);
  }
  // Kept after the call: only a later plain Show or Toggle forgets it, or a new callback replaces it.
  if (auto completed = onShowCompleted_) completed();
  OnShown();
  Shown.Raise(*this);
  UShown.Raise();
}

void Window::FinishHide() {
  state_ = State::Hidden;
  SetAlpha(0.0f);
  Hidden.Raise(*this);
  UHidden.Raise();
  OnHidden();
  SetCanvasEnabled(false);
}

// Stopping both directions lets a show take over from a hide in mid-fade, and the reverse, without
// two fades driving one alpha.
bool Window::PrepareFade() {
  auto* manager = TransitionsManager::Instance();
  if (manager == nullptr) return false;
  manager->StopTransition(showTransition_);
  manager->StopTransition(hideTransition_);
  showTransition_.reset();
  hideTransition_.reset();
  return true;
}

// Call it only after PrepareFade has returned true, as the manager is used here without a null
// check.
std::shared_ptr<Transition> Window::StartFade(bool showing) {
  // The callbacks hold the window by Ref: a window destroyed mid-fade is simply not touched.
  ::Engine::Ref<Window> self(this);
  auto onUpdate = [self, showing](float progress) {
    // At progress 0.25, Ease gives 0.0625 * 2.5 = 0.156, so a show has alpha 0.156 and a hide
    // 0.844.
    if (Window* window = self.Get()) window->SetAlpha(showing ? Ease(progress) : 1.0f - Ease(progress));
  };
  auto onComplete = [self, showing] {
    Window* window = self.Get();
    if (window == nullptr) return;
    if (showing) {
      // Cleared before FinishShow, whose handlers may start another fade; a reset afterwards could
      // drop the new handle.
      window->showTransition_.reset();
      window->FinishShow();
    } else {
      window->hideTransition_.reset();
      window->FinishHide();
    }
  };
  return TransitionsManager::Instance()->StartTransition(transitionDuration, std::move(onUpdate), std::move(onComplete));
}

// The search below the window runs once, and later arrivals come in through AdoptListener. Entries
// may have died since, so callers check each Ref.
const std::vector<::Engine::Ref<IWindowListener>>& Window::Listeners() {
  if (!listenersBuilt_) {
    listenersBuilt_ = true;
    for (auto* listener : GameObject().GetComponentsInChildren<IWindowListener>(true)) {
      windowListeners_.emplace_back(listener);
    }
  }
  return windowListeners_;
}

void Window::AdoptListener(IWindowListener& listener) {
  if (!listenersBuilt_) return;
  for (const auto& known : windowListeners_) {
    if (known.Get() == &listener) return;
  }
  windowListeners_.emplace_back(&listener);
  // Only OnInited is made up for: a listener adopted while the window is shown gets no OnShow
  // until the next show.
  if (state_ != State::Init) listener.OnInited();
}

::Engine::Canvas* Window::GetCanvas() const { return canvas_.Get(); }
::Engine::CanvasGroup* Window::GetCanvasGroup() const { return canvasGroup_.Get(); }

void Window::SetAlpha(float alpha) {
  if (auto* group = canvasGroup_.Get()) group->alpha = alpha;
}

void Window::SetCanvasEnabled(bool enabled) {
  if (auto* canvas = canvas_.Get()) canvas->SetEnabled(enabled);
}

void Window::SetRaycasterEnabled(bool enabled) {
  if (auto* raycaster = raycaster_.Get()) raycaster->SetEnabled(enabled);
}

}  // namespace Utils::UI

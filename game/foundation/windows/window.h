#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/transitions/transition.h"
#include "game/foundation/windows/window_listener.h"

namespace Engine {
class BaseRaycaster;
class Canvas;
class CanvasGroup;
}  // namespace Engine

namespace Utils::UI {

// A screen, popup or overlay on a canvas: shown and hidden with a short fade of its canvas group,
// telling the listeners below it and raising events for code and for scene bindings. It can
// remember one window to bring back when it is hidden.
//
// The fades run on the scene's TransitionsManager; a scene without one shows and hides at once.
class Window : public ::Engine::Behaviour {
 public:
  enum class State : std::int32_t { Init = 0, Hidden = 1, Hiding = 2, Shown = 3, Showing = 4 };
  using WindowEvent = ::Engine::Event<Window&>;
  using BindableEvent = ::Engine::Event<>;
  using Callback = std::function<void()>;

  Window() = default;
  Window(const Window& other);

  bool autoInitialize = false;
  bool hideShowTransition = true;
  float transitionDuration = 0.25f;
  std::string ShownSound;

  BindableEvent UHidden;
  BindableEvent UShown;
  BindableEvent UStartShowing;
  BindableEvent UStartHiding;
  WindowEvent Hidden;
  WindowEvent Shown;
  WindowEvent StartShowing;
  WindowEvent StartHiding;

  // Caches what the window drives, resets its local pose, tells the listeners, hides at once and
  // calls Init.
  void Initialize();

  // When hidden: forgets the completion callback and shows.
  void Show();
  // When hidden: remembers the callback and shows; otherwise calls it at once.
  void Show(Callback onShowCompleted);
  // Remembers backWindow (hidden now, shown again by Hide) and shows.
  void Show(Window* backWindow, Callback onShowCompleted);
  // The core show; nothing unless hidden. (A template so that a lambda never converts to bool.)
  template <std::same_as<bool> B>
  void Show(B withTransition) {
    ShowCore(withTransition);
  }

  // Brings a remembered back window back, forgets it, and hides this one when it is not hidden.
  void Hide();
  // The core hide; nothing when hidden.
  template <std::same_as<bool> B>
  void Hide(B withTransition) {
    HideCore(withTransition);
  }
  // Hides without touching the back window.
  void InternalHideWindow();
  void Toggle();
  void ForgetHistory() { backWindow_.Reset(); }
  // A listener put under the window after the window gathered its listeners (a later step of the
  // scene's builder) joins them, told OnInited at once when the window is set up already; one the
  // window knows, or will find when it gathers them, is left as it is.
  void AdoptListener(IWindowListener& listener);

  bool IsHidden() const { return state_ == State::Hidden || state_ == State::Hiding; }
  State CurrentState() const { return state_; }

 protected:
  void Awake() override { OnCreated(); }
  void OnDestroy() override;

  // The creation step: initialises when autoInitialize. Overrides call it first.
  virtual void OnCreated();
  virtual void Init() {}
  virtual void OnStartShowing() {}
  virtual void OnShown() {}
  virtual void OnStartHiding() {}
  virtual void OnHidden() {}

  ::Engine::Canvas* GetCanvas() const;
  ::Engine::CanvasGroup* GetCanvasGroup() const;

 private:
  void ShowCore(bool withTransition);
  void HideCore(bool withTransition);
  void FinishShow();
  void FinishHide();
  // Stops both fades; false when the scene has no manager and the change must be instant.
  bool PrepareFade();
  std::shared_ptr<Transition> StartFade(bool showing);
  const std::vector<::Engine::Ref<IWindowListener>>& Listeners();
  void SetAlpha(float alpha);
  void SetCanvasEnabled(bool enabled);
  void SetRaycasterEnabled(bool enabled);

  ::Engine::Ref<::Engine::Canvas> canvas_;
  ::Engine::Ref<::Engine::CanvasGroup> canvasGroup_;
  ::Engine::Ref<::Engine::BaseRaycaster> raycaster_;
  std::shared_ptr<Transition> showTransition_;
  std::shared_ptr<Transition> hideTransition_;
  std::vector<::Engine::Ref<IWindowListener>> windowListeners_;
  bool listenersBuilt_ = false;
  bool initializing_ = false;
  State state_ = State::Init;
  Callback onShowCompleted_;
  ::Engine::Ref<Window> backWindow_;
};

}  // namespace Utils::UI

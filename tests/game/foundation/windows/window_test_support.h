/*
 * Lets tests check the exact order in which a window runs its hooks, raises its events and calls
 * its listener. Windows and listeners hold a pointer to one shared journal and append strings to
 * it. MakeWindow assembles and activates a window, the test drives it, and Take hands over the
 * entries since the last Take.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_functions.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/windows/window.h"
#include "game/foundation/windows/window_event_listener.h"
#include "tests/engine/scene/scene_test_support.h"

namespace GameTesting {

// A window that writes its hooks and events into a journal as "name:Call".
class JournalWindow : public Utils::UI::Window {
 public:
  JournalWindow() = default;
  // Declaring this suppresses the implicit default constructor, hence the line above. A copy keeps
  // the journal pointer and writes to the same journal.
  JournalWindow(const JournalWindow&) = default;

  // Borrowed, so it must outlive the window; null turns recording off.
  std::vector<std::string>* journal = nullptr;

  void Note(const std::string& call) {
    if (journal != nullptr) journal->push_back(GameObject().Name() + ":" + call);
  }
  // Subscribes every event of the window to the journal.
  void Follow() {
    // The handlers capture this, so the window must stay at its address while they can fire.
    StartShowing += [this](Window&) { Note("StartShowing"); };
    UStartShowing += [this] { Note("UStartShowing"); };
    Shown += [this](Window&) { Note("Shown"); };
    UShown += [this] { Note("UShown"); };
    StartHiding += [this](Window&) { Note("StartHiding"); };
    UStartHiding += [this] { Note("UStartHiding"); };
    Hidden += [this](Window&) { Note("Hidden"); };
    UHidden += [this] { Note("UHidden"); };
  }

 protected:
  // These overrides do not call the base versions; they only record.
  void Init() override { Note("Init"); }
  void OnStartShowing() override { Note("OnStartShowing"); }
  void OnShown() override { Note("OnShown"); }
  void OnStartHiding() override { Note("OnStartHiding"); }
  void OnHidden() override { Note("OnHidden"); }
};

class JournalListener : public Utils::UI::WindowEventListener {
 public:
  std::vector<std::string>* journal = nullptr;
  // Entries carry no object name, so the listeners of two windows look alike.
  void OnInited() override { Note("Listener.OnInited"); }
  void OnShow() override { Note("Listener.OnShow"); }
  void OnHide() override { Note("Listener.OnHide"); }

 private:
  void Note(const std::string& call) {
    if (journal != nullptr) journal->push_back(call);
  }
};

class WindowTest : public Engine::Testing::WorldTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // A window on its own canvas, with a listener on an inactive child, not yet initialised.
  template <typename W = JournalWindow>
  W& MakeWindow(const std::string& name, bool autoInitialize = false) {
    auto& object = Engine::SceneObject::Create(name);
    // Off during assembly, so that autoInitialize, the journal and the listener are in place
    // before activation.
    object.SetActive(false);
    object.AddComponent<Engine::Canvas>();
    object.AddComponent<Engine::CanvasGroup>();
    object.AddComponent<Engine::GraphicRaycaster>();
    auto& window = object.template AddComponent<W>();
    window.autoInitialize = autoInitialize;
    // Other window types have no journal or Follow; for them only the listener records.
    if constexpr (std::is_base_of_v<JournalWindow, W>) {
      window.journal = &journal;
      window.Follow();
    }
    auto& child = Engine::SceneObject::Create(name + " Content");
    child.Transform().SetParent(&object.Transform());
    child.SetActive(false);
    child.AddComponent<JournalListener>().journal = &journal;
    object.Transform().SetLocalPosition({5.0f, 6.0f, 7.0f});
    object.SetActive(true);
    return window;
  }

  Utils::TransitionsManager& AddManager() {
    return Engine::SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
  }

  static float Alpha(const Utils::UI::Window& window) {
    return window.GameObject().GetComponent<Engine::CanvasGroup>()->alpha;
  }
  static bool CanvasOn(const Utils::UI::Window& window) {
    return window.GameObject().GetComponent<Engine::Canvas>()->Enabled();
  }
  static bool TakesInput(const Utils::UI::Window& window) {
    return window.GameObject().GetComponent<Engine::GraphicRaycaster>()->Enabled();
  }
  std::vector<std::string> Take() {
    // Clearing the vector in place keeps the pointers held by windows and listeners valid.
    auto taken = journal;
    journal.clear();
    return taken;
  }
};

}  // namespace GameTesting

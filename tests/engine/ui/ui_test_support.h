#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/event_system.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {

// A plain rectangle that can be hit.
class Panel : public Graphic {};

// Writes every pointer event it gets as "label:Event" into a journal.
class PointerRecorder : public Behaviour,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IScrollHandler {
 public:
  PointerRecorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(PointerEventData&) override { Note("Drag"); }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
  void OnScroll(PointerEventData& data) override { Note("Scroll:" + std::to_string(static_cast<int>(data.scrollDelta.y))); }

 private:
  void Note(const std::string& event) { journal_->push_back(label_ + ":" + event); }
  std::vector<std::string>* journal_;
  std::string label_;
};

// A world with a screen of a known size, an event system and helpers to build interfaces and to
// drive the mouse frame by frame. The world's end gives the next run a default screen and no input.
class UiTest : public WorldTest {
 protected:
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;
  static constexpr double kFrame = 1.0 / 60.0;

  UiTest() {
    Screen::SetSize(kScreenWidth, kScreenHeight);
    auto& object = SceneObject::Create("Event System");
    events = &object.AddComponent<EventSystem>();
    object.AddComponent<StandaloneInputModule>();
  }

  Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto& object = SceneObject::Create(name);
    auto& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    object.AddComponent<GraphicRaycaster>();
    return canvas;
  }

  // An element with its anchors and pivot at the centre of the parent, placed by the centre point.
  template <typename T = Panel>
  T& MakeElement(Component& parent, const std::string& name, Vector2 center, Vector2 size) {
    auto& object = SceneObject::Create(name);
    object.Transform().SetParent(&parent.Transform(), false);
    auto& rect = EnsureRectTransform(object);
    rect.SetAnchoredPosition(center);
    rect.SetSizeDelta(size);
    return object.AddComponent<T>();
  }

  // Screen position of an element's centre on an overlay canvas whose size is the screen's.
  static Vector2 ScreenCenter(Vector2 center) { return center + Vector2(kScreenWidth, kScreenHeight) * 0.5f; }

  void Frame(const std::function<void()>& feed = {}) {
    Input::BeginFrame();
    if (feed) feed();
    world_.StepFrame(kFrame);
  }
  // Frames without new input: edges of the last frame do not repeat.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void MoveTo(Vector2 position) {
    Frame([&] { Input::MoveMouse(position); });
  }
  void Press(Vector2 position) {
    Frame([&] {
      Input::MoveMouse(position);
      Input::PressMouse(0);
    });
  }
  void Release(Vector2 position) {
    Frame([&] {
      Input::MoveMouse(position);
      Input::ReleaseMouse(0);
    });
  }
  void Click(Vector2 position) {
    MoveTo(position);
    Press(position);
    Release(position);
  }
  // Press, move in equal steps over `frames` frames, release at the end.
  void Drag(Vector2 from, Vector2 to, int frames) {
    Press(from);
    for (int i = 1; i <= frames; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / frames));
    Release(to);
  }

  std::vector<std::string> TopNames(Vector2 screenPoint) const {
    std::vector<std::string> names;
    for (const auto& hit : events->RaycastAll(screenPoint)) names.push_back(hit.gameObject->Name());
    return names;
  }

  EventSystem* events = nullptr;
};

}  // namespace Engine::Testing

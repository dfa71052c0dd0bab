/*
 * Forwards scrollbar drags to the ScrollRectHelper that registered itself through Init. Each
 * handler asks Connected for the target first, so a drag without one is logged and dropped.
 */
#include "game/foundation/scroll/scrollbar_helper.h"

#include <string>

#include "engine/core/console.h"
#include "game/foundation/scroll/scroll_rect_helper.h"

namespace Utils::UI {
namespace {
constexpr const char* kNotConnected = "ScrollbarHelper: a scrollbar drag without a connected ScrollRectHelper (";
}  // namespace

void ScrollbarHelper::Awake() { scrollbar = GetComponent<Engine::Scrollbar>(); }

void ScrollbarHelper::Init(ScrollRectHelper& helper) { srh = &helper; }

// `what` names the drag phase in the error text. The reference is checked on every event, because
// the helper can be destroyed after it was connected.
ScrollRectHelper* ScrollbarHelper::Connected(const char* what) {
  auto* helper = srh.Get();
  if (helper == nullptr) Engine::Console::Error(std::string(kNotConnected) + what + ")", this);
  return helper;
}

void ScrollbarHelper::OnBeginDrag(Engine::PointerEventData& eventData) {
  if (auto* helper = Connected("begin")) helper->OnBeginDrag(eventData);
}

void ScrollbarHelper::OnDrag(Engine::PointerEventData& eventData) {
  if (auto* helper = Connected("drag")) helper->OnDrag(eventData);
}

void ScrollbarHelper::OnEndDrag(Engine::PointerEventData& eventData) {
  if (auto* helper = Connected("end")) helper->OnEndDrag(eventData);
}

}  // namespace Utils::UI

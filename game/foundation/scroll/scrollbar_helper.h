#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/scrollbar.h"

namespace Utils::UI {

class ScrollRectHelper;

// Lets a scroll view's scrollbar drag the paged list as the view itself would: its drags are handed
// to the list's helper unchanged. Connected when the helper first looks up its scroll view.
class ScrollbarHelper : public Engine::Behaviour,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
 public:
  Engine::Ref<ScrollRectHelper> srh;
  Engine::Ref<Engine::Scrollbar> scrollbar;
  // Kept for scene bindings; nothing raises it.
  Engine::Event<float> EndDragEvent;

  void Init(ScrollRectHelper& helper);

  void OnBeginDrag(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override;
  void OnEndDrag(Engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;

 private:
  ScrollRectHelper* Connected(const char* what);
};

}  // namespace Utils::UI

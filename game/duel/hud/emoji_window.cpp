/*
 * Runs the emoji picker: match events show and hide the window, and the buttons slide the list in
 * and out. Choosing an emoji passes it to the labels window and closes the list. One tween handle
 * is shared by both slides, and the open button is visible only while the list is closed or
 * closing.
 */
#include "game/duel/hud/emoji_window.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/duel/hud/dynamic_objects_window.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"

namespace Game::Level {

namespace {

::Engine::Tween SlideList(::Engine::RectTransform& list, glm::vec2 to, float duration) {
  ::Engine::Ref<::Engine::RectTransform> ref(&list);
  // The tween reads and writes the position through a Ref, so a list destroyed in mid-slide is
  // skipped rather than touched.
  return ::Engine::Tween::To([ref] { return ref ? ref->AnchoredPosition() : glm::vec2(0.0f); },
                             [ref](glm::vec2 position) {
                               if (auto* alive = ref.Get()) alive->SetAnchoredPosition(position);
                             },
                             to, duration)
      .SetTarget(list);
}

}  // namespace

EmojiWindow* EmojiWindow::Instance() { return instance_.Get(); }

void EmojiWindow::OnCreated() {
  Window::OnCreated();
  instance_.Set(this);
}

void EmojiWindow::Init() {
  auto* level = IDuelLevel::Instance();
  auto* versus = level != nullptr ? level->VersusManager() : nullptr;
  if (versus == nullptr) return;
  ::Engine::Ref<EmojiWindow> self(this);
  auto hide = [self] {
    if (auto* alive = self.Get()) alive->Hide();
  };
  played_ = versus->Played.Connect([self] {
    if (auto* alive = self.Get()) alive->Show();
  });
  completed_ = versus->Completed.Connect([hide](const Car::RewardInfo&) { hide(); });
  restored_ = versus->Restored.Connect(hide);
}

void EmojiWindow::ShowEmoji(const std::string& emoji) {
  if (auto* labels = ::Game::UI::DynamicObjectsWindow::Instance()) labels->ShowPlayerEmoji(emoji);
  HideEmojiList();
}

void EmojiWindow::ShowEmojiList() {
  // Ends a slide still running, or two tweens would set the same position.
  listMove_.Kill();
  if (auto* list = emojiList.Get()) {
    // Opening starts from the hidden position even if a closing slide was cut short; closing
    // instead starts from wherever the list is now.
    list->SetAnchoredPosition(startPos);
    listMove_ = SlideList(*list, endPos, listToggleDuration);
  }
  if (auto* button = showButton.Get()) button->SetActive(false);
}

void EmojiWindow::HideEmojiList() {
  listMove_.Kill();
  if (auto* list = emojiList.Get()) listMove_ = SlideList(*list, startPos, listToggleDuration);
  if (auto* button = showButton.Get()) button->SetActive(true);
}

}  // namespace Game::Level

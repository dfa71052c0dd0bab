/*
 * Runs a timed banner: showing it resets the content, resolves the text and starts a countdown,
 * and Update slides the content off and hides the window when the time is up.
 */
#include "game/duel/hud/info_message.h"

#include <string>

#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"

namespace Game::UI {

InfoMessage* InfoMessage::Instance() { return instance_.Get(); }

void InfoMessage::OnCreated() {
  Window::OnCreated();
  instance_.Set(this);
  // Kept because each slide leaves the node at the offset position, from which Show has to bring
  // it back.
  if (auto* node = content.Get()) initPos_ = node->LocalPosition();
}

void InfoMessage::OnDestroy() {
  animation_.Kill();
  Window::OnDestroy();
}

void InfoMessage::Show(std::string_view message, float duration) {
  animation_.Kill();
  if (auto* node = content.Get()) node->SetLocalPosition(initPos_);
  std::string shown;
  if (auto localization = ::Velmora::Core::Localization()) shown = localization->GetString(message);
  // Covers both an empty lookup and an absent localization service.
  if (shown.empty()) shown = std::string(message);
  if (auto* label = text.Get()) label->SetText(shown);
  timeCounter_ = duration;
  Show();
}

void InfoMessage::Update() {
  if (IsHidden()) return;
  timeCounter_ -= ::Engine::Time::DeltaTime();
  // A duration of 0 or less ends on the first update that counts.
  if (timeCounter_ > 0.0f) return;
  // The slide and the window's fade run together.
  if (auto* node = content.Get()) {
    animation_ = ::Engine::Sequence::Create().Append(
        ::Engine::Tween::MoveLocal(*node, initPos_ + fadeOutPosOffset, transitionDuration));
  }
  Hide();
}

}  // namespace Game::UI

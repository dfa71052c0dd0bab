/*
 * Runs a reward window in two phases: showing it places the icon at its start with the get group
 * active, and the click credits the boosts, then moves and shrinks the icon while the get group
 * cross-fades to the ok group. The boost count is the scene's until the remote configuration is
 * applied, during creation or later through a one-time subscription. The click's tweens share one
 * sequence, which is killed on show, hide and destroy so that a half-played one can't disturb the
 * next layout.
 */
#include "game/duel/hud/give_instant_boosts_window.h"

#include <string>

#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "game/duel/hud/ui_placement.h"
#include "game/duel/player/boost_refils.h"
#include "game/foundation/remote/remote_config.h"

namespace Game::UI {

namespace {

// The two input flags follow one argument, so a group made invisible here also stops taking
// presses.
void SetGroup(::Engine::CanvasGroup* group, float alpha, bool interactive) {
  if (group == nullptr) return;
  group->alpha = alpha;
  group->interactable = interactive;
  group->blocksRaycasts = interactive;
}

::Engine::Tween Fade(::Engine::CanvasGroup& group, float to, float duration) {
  ::Engine::Ref<::Engine::CanvasGroup> ref(&group);
  // Both callbacks test the reference on each call, so a group that has gone during the fade reads
  // as 0 and ignores writes.
  return ::Engine::Tween::To([ref] { return ref ? ref->alpha : 0.0f; },
                             [ref](float alpha) {
                               if (auto* alive = ref.Get()) alive->alpha = alpha;
                             },
                             to, duration)
      .SetTarget(group);
}

}  // namespace

void GiveInstantBoostsWindow::OnCreated() {
  if (RemoteConfig::IsReady()) {
    ApplyRemoteValues(RemoteConfig::Service()->RemoteConfig());
  } else {
    RemoteConfig::RemoteConfigReady += ::Engine::Bind(this, &GiveInstantBoostsWindow::ApplyRemoteValues);
    // Records that a handler is registered. Whichever comes first, the ready event or destruction,
    // removes it and clears the flag, and the other then has nothing to remove.
    waitingForRemote_ = true;
  }
  WindowSingleton::OnCreated();
}

void GiveInstantBoostsWindow::OnDestroy() {
  if (waitingForRemote_) RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &GiveInstantBoostsWindow::ApplyRemoteValues);
  waitingForRemote_ = false;
  animations_.Kill();
  WindowSingleton::OnDestroy();
}

void GiveInstantBoostsWindow::ApplyRemoteValues(const ::Velmora::Firebase::RemoteConfigTable&) {
  // The direct call from OnCreated arrives with the flag false, as nothing was subscribed on that
  // path.
  if (waitingForRemote_) RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &GiveInstantBoostsWindow::ApplyRemoteValues);
  waitingForRemote_ = false;
  RemoteConfig::GetRemoteValue(kBoostsAtStartKey, boostsAmount);
  RemoteConfig::GetRemoteValue(kLosesInRowKey, losesInRowToGetBoosts);
}

// Undoes what an earlier GetClicked left behind: the icon's end position and scale, and the
// swapped groups.
void GiveInstantBoostsWindow::OnStartShowing() {
  animations_.Kill();
  if (auto* rect = icon.Get()) {
    rect->Transform().SetLocalScale(glm::vec3(0.0f));
    iconPop_.Kill();
    iconPop_ = ::Engine::Tween::Scale(rect->Transform(), 1.0f, kIconPopDuration).SetEase(::Engine::Ease::OutBack);
  }
  SetGroup(getCanvas.Get(), 1.0f, true);
  SetGroup(okCanvas.Get(), 0.0f, false);
  if (auto* text = amount.Get()) text->SetText(std::to_string(boostsAmount));
  if (auto* rect = icon.Get(); rect != nullptr && iconStartPos) {
    // The marker's world position is converted for the icon's own parent, so the two needn't share
    // one.
    rect->SetAnchoredPosition(AnchoredPositionAt(*rect, iconStartPos->Transform().Position()));
    rect->Transform().SetLocalScale(glm::vec3(1.0f));
  }
}

void GiveInstantBoostsWindow::GetClicked() {
  // Credited before the animation starts, so hiding the window part way through loses no boosts.
  Player::BoostRefils::Instance().Add(boostsAmount);
  animations_.Kill();
  animations_ = ::Engine::Sequence::Create();
  if (auto* rect = icon.Get()) {
    if (iconEndPos) {
      const glm::vec2 end = AnchoredPositionAt(*rect, iconEndPos->Transform().Position());
      ::Engine::Ref<::Engine::RectTransform> ref(rect);
      // The move, the shrink and both fades are inserted at time 0, so they run side by side and
      // end together after getDuration, 1 second by default.
      animations_.Insert(0.0f, ::Engine::Tween::To([ref] { return ref ? ref->AnchoredPosition() : glm::vec2(0.0f); },
                                                   [ref](glm::vec2 position) {
                                                     if (auto* alive = ref.Get()) alive->SetAnchoredPosition(position);
                                                   },
                                                   end, getDuration)
                                   .SetTarget(*rect));
    }
    animations_.Insert(0.0f, ::Engine::Tween::Scale(rect->Transform(), endScale, getDuration));
  }
  if (auto* group = getCanvas.Get()) {
    // Input is cut at once, not when the fade ends, so the group's controls can't be pressed again
    // while it fades.
    group->interactable = false;
    group->blocksRaycasts = false;
    animations_.Insert(0.0f, Fade(*group, 0.0f, getDuration));
  }
  if (auto* group = okCanvas.Get()) {
    group->interactable = true;
    group->blocksRaycasts = true;
    animations_.Insert(0.0f, Fade(*group, 1.0f, getDuration));
  }
}

void GiveInstantBoostsWindow::OnHidden() { animations_.Kill(); }

}  // namespace Game::UI

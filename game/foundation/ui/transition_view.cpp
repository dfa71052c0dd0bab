/*
 * Drives the curtain with one alpha tween at a time: creation hides the image, Play replaces the
 * running fade, and destruction kills it.
 */
#include "game/foundation/ui/transition_view.h"

void TransitionView::OnCreated() {
  SceneSingleton::OnCreated();
  if (auto* curtain = image.Get()) curtain->SetEnabled(false);
}

void TransitionView::OnDestroy() { fade_.Kill(); }

void TransitionView::Play() {
  // Killed first, so an older fade cannot switch the image off partway through the new one.
  fade_.Kill();
  auto* curtain = image.Get();
  if (curtain == nullptr) return;
  curtain->SetEnabled(true);
  curtain->color.a = 1.0f;
  ::Engine::Ref<::Engine::Image> target = curtain;
  fade_ = ::Engine::Tween::To([target] { return target ? target->color.a : 0.0f; },
                              [target](float alpha) {
                                if (target) target->color.a = alpha;
                              },
                              0.0f, duration)
              .SetTarget(*curtain)
              .OnComplete([target] {
                if (target) target->SetEnabled(false);
              });
}

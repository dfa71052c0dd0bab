#pragma once

#include "engine/core/ref.h"
#include "engine/scene/ref_remap.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/foundation/singletons/scene_singleton.h"

// The full-screen curtain: Play shows it opaque and fades it away.
class TransitionView : public Utils::SceneSingleton<TransitionView> {
 public:
  TransitionView() = default;
  TransitionView(const TransitionView& other) : SceneSingleton(other), image(other.image), duration(other.duration) {}

  ::Engine::Ref<::Engine::Image> image;
  float duration = 0.5f;

  // Restarts the fade from opaque; the image goes off only when the last fade has completed.
  void Play();

 protected:
  void OnCreated() override;
  void OnDestroy() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override { remap(image); }

 private:
  ::Engine::Tween fade_;
};

#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/scene/ref_remap.h"
#include "engine/ui/text.h"
#include "game/foundation/windows/window_singleton.h"

// The full-screen loading overlay with its localized caption. While it is up the menu's
// promotional square stays down.
class LoadingWindow : public Utils::UI::WindowSingleton<LoadingWindow> {
 public:
  static constexpr const char* kDefaultLoadingTag = "loading";

  LoadingWindow() = default;

  ::Engine::Ref<::Engine::Text> loadingText;
  std::string LoadingTag = kDefaultLoadingTag;

 protected:
  void OnCreated() override;
  void OnStartShowing() override;
  void OnStartHiding() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override {
    WindowSingleton::RemapReferences(remap);
    remap(loadingText);
  }

 private:
  void ApplyCaption();
};

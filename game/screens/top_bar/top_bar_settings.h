#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Game::Screens {

class SettingButton;

// The folding settings list of the top bar: sound, vibrations and graphics quality, saved as one
// record and applied to the process-wide switches when the list is created and at every toggle.
class TopBarSettings : public ::Engine::Behaviour {
 public:
  static constexpr std::string_view SettingsDataKey = "settings";
  static constexpr float kFadeDuration = 0.2f;

  struct SettingsData {
    bool audio = true;
    bool vibrations = true;
    bool highQuality = true;

    // {"audio":..,"vibrations":..,"highQuality":..}
    std::string ToJson() const;
    // Reads the text over this record: members it lacks keep their value. False (record untouched)
    // when the text is not a JSON object or a member is not a boolean.
    bool ReadOver(std::string_view text);
  };

  ::Engine::Ref<SettingButton> audioButton;
  ::Engine::Ref<SettingButton> vibrationsButton;
  ::Engine::Ref<SettingButton> hqButton;
  float toggleDuration = 0.25f;
  ::Engine::Ref<::Engine::RectTransform> list;
  SettingsData currentSettingsData;
  bool isListShown = false;
  bool isShown = true;
  ::Engine::Ref<::Engine::CanvasGroup> canvasGroup;

  void LoadSettings();
  void SaveSettings();
  void ApplySettingData();
  void ToggleList(bool withSound);
  void ToggleSound();
  void ToggleVibrations();
  void ToggleQuality();
  void Show();
  void Hide();

 protected:
  void Awake() override;

 private:
  void ApplyQuality();
  static void PlayClick();
  void FadeTo(float alpha);

  ::Engine::Tween listTween_;
  ::Engine::Tween fadeTween_;
};

}  // namespace Game::Screens

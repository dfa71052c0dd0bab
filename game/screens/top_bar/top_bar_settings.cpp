/*
 * Keeps the sound, vibration and quality switches in one saved JSON record and applies them to the
 * game. Awake starts from the defaults, lays the saved record over them and passes the result to
 * the systems and the buttons. Each toggle flips one field, applies it and saves the whole record.
 * Showing and hiding fade the canvas group, while the list folds on its own tween.
 */
#include "game/screens/top_bar/top_bar_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/haptics/vibrations.h"
#include "game/foundation/quality/quality_settings_controller.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/foundation/widgets/ui_sounds.h"
#include "game/screens/top_bar/setting_button.h"

namespace Game::Screens {

namespace {

constexpr glm::vec3 kListOpen{1.0f, 1.0f, 1.0f};
// Only the height goes to zero, so the list folds vertically at full width.
constexpr glm::vec3 kListFolded{1.0f, 0.0f, 1.0f};

void ShowValue(const ::Engine::Ref<SettingButton>& button, bool value) {
  if (auto* shown = button.Get()) shown->Toggle(value, true);
}

}  // namespace

std::string TopBarSettings::SettingsData::ToJson() const {
  nlohmann::ordered_json json;
  json["audio"] = audio;
  json["vibrations"] = vibrations;
  json["highQuality"] = highQuality;
  return json.dump();
}

// Reads into a copy and takes it over only at the end, so a bad record changes nothing: {"audio":
// false, "vibrations": 1} returns false and audio keeps its value. A missing key keeps its current
// value, and unknown keys are ignored.
bool TopBarSettings::SettingsData::ReadOver(std::string_view text) {
  // The last argument turns parse exceptions off; broken text comes back as a discarded value
  // instead.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return false;
  SettingsData read = *this;
  for (auto [key, field] : {std::pair{"audio", &read.audio}, std::pair{"vibrations", &read.vibrations},
                            std::pair{"highQuality", &read.highQuality}}) {
    const auto member = json.find(key);
    if (member == json.end()) continue;
    if (!member->is_boolean()) return false;
    *field = member->get<bool>();
  }
  *this = read;
  return true;
}

void TopBarSettings::Awake() {
  canvasGroup = GetComponent<::Engine::CanvasGroup>();
  if (auto* folding = list.Get()) folding->Transform().SetLocalScale(kListFolded);
  currentSettingsData = SettingsData{};
  LoadSettings();
}

void TopBarSettings::LoadSettings() {
  const auto text = ::UserDataManager::Instance().LoadString(SettingsDataKey, "");
  if (text.empty()) {
    // Nothing saved yet, so the defaults are written as the first record.
    SaveSettings();
  } else if (!currentSettingsData.ReadOver(text)) {
    // Left as saved: the next toggle writes a whole record again.
    ::Engine::Console::Warning("The saved settings \"" + std::string(SettingsDataKey) +
                               "\" do not parse; sound, vibrations and high quality stay on.");
  }
  // Runs in every case, so the systems and buttons match the data even when the record was missing
  // or unreadable.
  ApplySettingData();
}

void TopBarSettings::SaveSettings() { ::UserDataManager::Instance().Save(SettingsDataKey, currentSettingsData.ToJson()); }

void TopBarSettings::ApplyQuality() {
  ::Quality::QualitySettingsController::Instance().SetQualityLevel(currentSettingsData.highQuality ? 1 : 0);
}

void TopBarSettings::ApplySettingData() {
  ::SoundsController::SetIsAudioOn(currentSettingsData.audio);
  ::Game::Level::Vibrations::enabled = currentSettingsData.vibrations;
  ApplyQuality();
  ShowValue(audioButton, currentSettingsData.audio);
  ShowValue(vibrationsButton, currentSettingsData.vibrations);
  ShowValue(hqButton, currentSettingsData.highQuality);
}

void TopBarSettings::PlayClick() {
  if (auto* sounds = ::Game::Level::UiSounds::Instance()) sounds->PlayButton();
}

void TopBarSettings::ToggleSound() {
  currentSettingsData.audio = !currentSettingsData.audio;
  ::SoundsController::SetIsAudioOn(currentSettingsData.audio);
  ShowValue(audioButton, currentSettingsData.audio);
  // The click comes after the switch, so it is played under the new sound setting.
  PlayClick();
  SaveSettings();
}

void TopBarSettings::ToggleVibrations() {
  currentSettingsData.vibrations = !currentSettingsData.vibrations;
  ::Game::Level::Vibrations::enabled = currentSettingsData.vibrations;
  // The flag above is set first, so the haptic call below runs under the new choice.
  ShowValue(vibrationsButton, currentSettingsData.vibrations);
  ::Game::Level::Vibrations::Haptic(::Game::Level::HapticTypes::Selection);
  PlayClick();
  SaveSettings();
}

void TopBarSettings::ToggleQuality() {
  currentSettingsData.highQuality = !currentSettingsData.highQuality;
  ApplyQuality();
  ShowValue(hqButton, currentSettingsData.highQuality);
  PlayClick();
  SaveSettings();
}

void TopBarSettings::ToggleList(bool withSound) {
  isListShown = !isListShown;
  if (withSound) PlayClick();
  auto* folding = list.Get();
  if (!folding) return;
  // Stops a fold still in progress, so that two tweens never pull the scale in opposite
  // directions.
  listTween_.Kill();
  listTween_ = ::Engine::Tween::Scale(folding->Transform(), isListShown ? kListOpen : kListFolded, toggleDuration);
}

void TopBarSettings::FadeTo(float alpha) {
  auto* group = canvasGroup.Get();
  if (!group) return;
  fadeTween_.Kill();
  ::Engine::Ref<::Engine::CanvasGroup> target = group;
  // The tween holds a reference and checks it at each step, because the group may be gone before
  // the fade ends.
  fadeTween_ = ::Engine::Tween::To([target] { return target ? target->alpha : 0.0f; },
                                   [target](float value) {
                                     if (auto* faded = target.Get()) faded->alpha = value;
                                   },
                                   alpha, kFadeDuration)
                   .SetTarget(*group);
}

void TopBarSettings::Hide() {
  if (!isShown) return;
  FadeTo(0.0f);
  if (auto* group = canvasGroup.Get()) {
    // Input goes off at once rather than when the fade ends, so a fading bar takes no presses.
    group->interactable = false;
    group->blocksRaycasts = false;
  }
  // Folds the list silently, so the next Show starts with it closed.
  if (isListShown) ToggleList(false);
  isShown = false;
}

void TopBarSettings::Show() {
  if (isShown) return;
  FadeTo(1.0f);
  if (auto* group = canvasGroup.Get()) {
    group->interactable = true;
    group->blocksRaycasts = true;
  }
  isShown = true;
}

}  // namespace Game::Screens

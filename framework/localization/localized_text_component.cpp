#include "framework/localization/localized_text_component.h"

#include "engine/scene/scene_object.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/localization/i_localization_service.h"

namespace Velmora::Localization {

void LocalizedTextComponent::Start() {
  Initialize();
  localizedText.MarkDirty();
  TextUpdated();
}

void LocalizedTextComponent::OnDestroy() { Deinitialize(); }

void LocalizedTextComponent::Initialize() {
  if (!subscribed_) {
    localizedText.ValueUpdated += ::Engine::Bind(this, &LocalizedTextComponent::OnValueUpdated);
    subscribed_ = true;
  }
  auto service = Core::GetService<ILocalizationService>();
  if (service && !registeredInLocalizationService_) service->RegisterILanguageChangeObserver(this);
  HandleLanguageChange();
}

void LocalizedTextComponent::Deinitialize() {
  if (registeredInLocalizationService_) {
    if (auto service = Core::GetService<ILocalizationService>()) service->UnregisterILanguageChangeObserver(this);
  }
  if (subscribed_) {
    localizedText.ValueUpdated -= ::Engine::Bind(this, &LocalizedTextComponent::OnValueUpdated);
    subscribed_ = false;
  }
}

void LocalizedTextComponent::HandleLanguageChange() {
  localizedText.MarkDirty();
  TextUpdated();
}

namespace Internal {

void LocalizedTextSetter::Initialize() {
  if (!localizedStringKey.empty()) {
    if (localizedText.Entry()->GetTranslatedString().empty()) {
      // The text keeps its listeners: only its content is replaced.
      localizedText.SetLocalizedStringKey(localizedStringKey);
      localizedStringKey.clear();
    } else {
      Log::ErrorFormat(this, kLegacyKeyConflict, localizedStringKey, localizedText.Entry()->localizedStringKey);
    }
  }
  LocalizedTextComponent::Initialize();
}

}  // namespace Internal

void LocalizedUiText::TextUpdated() {
  // Looked up each time rather than kept: the widget may be removed before this component.
  if (auto* target = GetComponent<ITextTarget>()) target->SetText(localizedText.Value());
}

void LocalizedWorldText::TextUpdated() {
  // Looked up each time rather than kept: the widget may be removed before this component.
  if (auto* target = GetComponent<ITextTarget>()) target->SetText(localizedText.Value());
}

}  // namespace Velmora::Localization

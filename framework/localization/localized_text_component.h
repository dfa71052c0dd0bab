#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"
#include "framework/localization/i_language_change_observer.h"
#include "framework/localization/i_text_target.h"
#include "framework/localization/localized_text.h"

namespace Velmora::Localization {

// A scene component that shows a LocalizedText and follows the localization service's language
// switches from its first frame until it is destroyed.
class LocalizedTextComponent : public ::Engine::Behaviour, public ILanguageChangeObserver {
 public:
  void OnRegisteredToLanguageChanges() override { registeredInLocalizationService_ = true; }
  void OnUnregisteredFromLanguageChanges() override { registeredInLocalizationService_ = false; }
  void OnLanguageChanged(const std::shared_ptr<ILanguage>&) override { HandleLanguageChange(); }
  void OnLanguageChanged(const std::string&) override { HandleLanguageChange(); }

  bool RegisteredInLocalizationService() const { return registeredInLocalizationService_; }
  LocalizedText& Text() { return localizedText; }

  LocalizedText localizedText;

 protected:
  void Start() override;
  void OnDestroy() override;

  virtual void Initialize();
  virtual void Deinitialize();
  virtual void TextUpdated() = 0;

 private:
  void HandleLanguageChange();
  void OnValueUpdated() { TextUpdated(); }

  bool registeredInLocalizationService_ = false;
  bool subscribed_ = false;
};

namespace Internal {

// Raises textChanged with every new value, for listeners the scene builder adds.
class LocalizedTextSetter : public LocalizedTextComponent {
 public:
  static constexpr const char* kLegacyKeyConflict =
      "LocalizedTextSetter contains legacy localization key ({0}), but it cannot be restored to already filled "
      "localizedText ({1}).";

  ::Engine::Event<const std::string&> textChanged;
  // The key field of components made before they held a LocalizedText.
  std::string localizedStringKey;

 protected:
  void Initialize() override;
  void TextUpdated() override { textChanged.Raise(localizedText.Value()); }
};

}  // namespace Internal

// The former name of the setter.
class LocaleTextSetter : public Internal::LocalizedTextSetter {};

// Shows the text in the widget on the same object.
class LocalizedUiText : public LocalizedTextComponent {
 protected:
  void TextUpdated() override;
};

class LocalizedWorldText : public LocalizedTextComponent {
 protected:
  void TextUpdated() override;
};

}  // namespace Velmora::Localization

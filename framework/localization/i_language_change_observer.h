#pragma once

#include <memory>
#include <string>

namespace Velmora::Localization {

class ILanguage;

// Told by the localization service about its language switches. The service keeps a plain pointer:
// an observer unregisters before it goes away.
class ILanguageChangeObserver {
 public:
  virtual ~ILanguageChangeObserver() = default;
  virtual void OnRegisteredToLanguageChanges() = 0;
  virtual void OnUnregisteredFromLanguageChanges() = 0;
  // Runs with the service's observer lock held: it must not register or unregister observers.
  virtual void OnLanguageChanged(const std::shared_ptr<ILanguage>& language) = 0;
  // Never called by the service; kept for observers that are driven by a language name.
  virtual void OnLanguageChanged(const std::string& language) = 0;
};

}  // namespace Velmora::Localization

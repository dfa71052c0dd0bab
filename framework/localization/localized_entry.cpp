/*
 * Resolves an entry to display text anew on each call, so a key follows the active language while
 * a raw text stays the same.
 */
#include "framework/localization/localized_entry.h"

#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"

namespace Velmora::Localization {

std::string LocalizedEntry::GetTranslatedString() const {
  if (!isValueLocalizedStringKey) return rawString;
  auto service = Core::GetService<ILocalizationService>();
  return service ? service->GetString(localizedStringKey) : localizedStringKey;
}

}  // namespace Velmora::Localization

/*
 * Builds the display text from an entry and its parameters and caches it in value_. The setters
 * change the entry or the list and then call MarkDirty, which recomputes at once unless a batch
 * edit is open; in that case the outermost EndBatchEdit or a read of Value does it. UpdateValue is
 * the single place that writes the cache, clears isDirty_ and raises ValueUpdated. Entry and list
 * may be shared with other owners, and a change made directly to them goes unnoticed until
 * MarkDirty is called.
 */
#include "framework/localization/localized_text.h"

#include "framework/core/core.h"
#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/core/utility/format.h"
#include "framework/localization/i_localization_service.h"

namespace Velmora::Localization {

namespace {
LocalizedText::EntryList NewList() { return std::make_shared<std::vector<LocalizedEntry>>(); }
}  // namespace

LocalizedText::LocalizedText() : LocalizedText(std::make_shared<LocalizedEntry>(), NewList()) {}
LocalizedText::LocalizedText(std::string key) : LocalizedText(std::make_shared<LocalizedEntry>(std::move(key)), NewList()) {}
LocalizedText::LocalizedText(std::string value, bool isKey)
    : LocalizedText(std::make_shared<LocalizedEntry>(std::move(value), isKey), NewList()) {}
LocalizedText::LocalizedText(std::string key, EntryList parameters)
    : LocalizedText(std::make_shared<LocalizedEntry>(std::move(key)), std::move(parameters)) {}
LocalizedText::LocalizedText(std::string value, bool isKey, EntryList parameters)
    : LocalizedText(std::make_shared<LocalizedEntry>(std::move(value), isKey), std::move(parameters)) {}
LocalizedText::LocalizedText(EntryPtr entry) : LocalizedText(std::move(entry), NewList()) {}
// A null entry is replaced by an empty key, so the other methods can dereference localizedEntry_
// unchecked. A null list is kept and counts as no parameters until SetParameterValue creates one.
LocalizedText::LocalizedText(EntryPtr entry, EntryList parameters)
    : localizedEntry_(entry ? std::move(entry) : std::make_shared<LocalizedEntry>()),
      localizedTextParams_(std::move(parameters)) {}

std::string LocalizedText::Value() {
  // Reading inside a batch edit recomputes early and raises ValueUpdated; if nothing changes
  // afterwards, the end of the batch has nothing left to do.
  if (isDirty_) UpdateValue();
  return value_;
}

std::vector<std::string> LocalizedText::Parameters() const {
  std::vector<std::string> values;
  if (!localizedTextParams_) return values;
  for (const LocalizedEntry& entry : *localizedTextParams_) values.push_back(entry.GetTranslatedString());
  return values;
}

void LocalizedText::SetLocalizedStringKey(std::optional<std::string> key) {
  if (!key) Log::Warning(kNullKey);
  localizedEntry_->isValueLocalizedStringKey = true;
  localizedEntry_->localizedStringKey = key.value_or(std::string());
  MarkDirty();
}

void LocalizedText::SetRawString(std::optional<std::string> text) {
  if (!text) Log::Warning(kNullText);
  localizedEntry_->isValueLocalizedStringKey = false;
  localizedEntry_->rawString = text.value_or(std::string());
  MarkDirty();
}

void LocalizedText::SetParameterValue(int index, std::string text, bool isKey) {
  if (index < 0) {
    Exceptions::Throw(ArgumentException(kNegativeIndex, "index"));
    return;
  }
  if (!localizedTextParams_) localizedTextParams_ = NewList();
  auto& list = *localizedTextParams_;
  auto position = static_cast<std::size_t>(index);
  if (position < list.size()) {
    LocalizedEntry& entry = list[position];
    entry.isValueLocalizedStringKey = isKey;
    if (isKey) entry.localizedStringKey = std::move(text);
    else entry.rawString = std::move(text);
  } else {
    // Fills the gap before the new parameter with empty keys: index 2 on an empty list resizes it
    // to 2 and appends the text as the third entry.
    list.resize(position);
    list.emplace_back(std::move(text), isKey);
  }
  MarkDirty();
}

void LocalizedText::MarkDirty() {
  isDirty_ = true;
  // Raised on each call, even if the text was already dirty, and before the recomputation, so
  // ToString still gives the old value to a listener here.
  BecameDirty.Raise();
  if (batchEditingSemaphore_.IsUnlocked()) UpdateValue();
}

void LocalizedText::BeginBatchEdit() { batchEditingSemaphore_.Raise(); }

void LocalizedText::EndBatchEdit() {
  if (batchEditingSemaphore_.IsUnlocked()) {
    batchEditingSemaphore_.Release();  // reports the unmatched end
    return;
  }
  batchEditingSemaphore_.Release();
  // With two nested batches the first end leaves the count at 1 and skips this; the second brings
  // it to 0 and recomputes once for all edits.
  if (isDirty_ && batchEditingSemaphore_.IsUnlocked()) UpdateValue();
}

void LocalizedText::UpdateValue() {
  const LocalizedEntry& entry = *localizedEntry_;
  auto service = Core::GetService<ILocalizationService>();
  if (!service) {
    // Without a service the parameters are left out and a key stands for its own text.
    value_ = entry.isValueLocalizedStringKey ? entry.localizedStringKey : entry.rawString;
  } else {
    std::vector<std::string> parameters = Parameters();
    auto unformatted = [&] { return entry.isValueLocalizedStringKey ? service->GetString(entry.localizedStringKey) : entry.rawString; };
    // Without parameters the text is not formatted, so braces in a raw text stay as they are.
    if (parameters.empty()) {
      value_ = unformatted();
    } else {
      try {
        if (entry.isValueLocalizedStringKey) {
          value_ = service->GetStringFormat(entry.localizedStringKey, parameters);
        } else {
          std::vector<Utility::FormatArgument> arguments(parameters.begin(), parameters.end());
          value_ = Utility::Format(entry.rawString, std::span<const Utility::FormatArgument>(arguments));
        }
      } catch (const Utility::FormatError& error) {
        // A text whose placeholders do not fit the parameters is shown unformatted instead of
        // letting the exception reach the caller.
        value_ = unformatted();
        Log::ErrorFormat(kIncorrectParameters, parameters.size(), entry.localizedStringKey, error.what());
      }
    }
  }
  // Cleared before the event because listeners read Value: with the flag still set, that read
  // would call UpdateValue again and recurse without end.
  isDirty_ = false;
  ValueUpdated.Raise();
}

}  // namespace Velmora::Localization

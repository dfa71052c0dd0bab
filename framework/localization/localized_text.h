#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "framework/localization/localized_entry.h"
#include "framework/localization/semaphore.h"

namespace Velmora::Localization {

// A text to show, as a key or a raw text with parameters that are keys or raw texts themselves.
// The display value is cached and recomputed when the text is marked dirty, at once outside batch
// edits, at the end of the outermost batch edit, or on the next read of Value.
class LocalizedText {
 public:
  using EntryPtr = std::shared_ptr<LocalizedEntry>;
  using EntryList = std::shared_ptr<std::vector<LocalizedEntry>>;

  static constexpr const char* kNullKey = "Setting null reference as a key. Make sure this was intended!";
  static constexpr const char* kNullText = "Setting null reference as a text. Make sure this was intended!";
  static constexpr const char* kNegativeIndex = "Index has to be greater than 0";
  static constexpr const char* kIncorrectParameters =
      "Incorrect parameters count ({0}) in LocalizedText using localized string key \"{1}\". FormatException message: {2}";

  // A given entry or list is shared, not copied.
  LocalizedText();
  explicit LocalizedText(std::string key);
  LocalizedText(std::string value, bool isValueLocalizedStringKey);
  LocalizedText(std::string key, EntryList parameters);
  LocalizedText(std::string value, bool isValueLocalizedStringKey, EntryList parameters);
  explicit LocalizedText(EntryPtr entry);
  LocalizedText(EntryPtr entry, EntryList parameters);

  std::string Value();
  // The cached value, not recomputed.
  std::string ToString() const { return value_; }
  std::vector<std::string> Parameters() const;
  bool IsDirty() const { return isDirty_; }
  const EntryPtr& Entry() const { return localizedEntry_; }
  const EntryList& Params() const { return localizedTextParams_; }

  // A null key or text (nullopt) is warned about and stored as the empty text.
  void SetLocalizedStringKey(std::optional<std::string> key);
  void SetLocaleKey(std::optional<std::string> key) { SetLocalizedStringKey(std::move(key)); }
  void SetRawString(std::optional<std::string> text);
  void SetLocalizedStringParameter(int index, std::string key) { SetParameterValue(index, std::move(key), true); }
  void SetLocaleKeyParameter(int index, std::string key) { SetLocalizedStringParameter(index, std::move(key)); }
  void SetRawStringParameter(int index, std::string text) { SetParameterValue(index, std::move(text), false); }

  void MarkDirty();
  void BeginBatchEdit();
  void EndBatchEdit();
  void UpdateValue();

  ::Engine::Event<> BecameDirty;
  ::Engine::Event<> ValueUpdated;

 private:
  void SetParameterValue(int index, std::string text, bool isKey);

  EntryPtr localizedEntry_;
  EntryList localizedTextParams_;
  bool isDirty_ = true;
  Semaphore batchEditingSemaphore_;
  std::string value_;
};

}  // namespace Velmora::Localization

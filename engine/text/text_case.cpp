/*
 * Changes the case of UTF-8 text through ICU: each method converts to UTF-16, maps by the
 * culture's locale and converts back.
 */
#include "engine/text/text_case.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <memory>

namespace Engine {

namespace {
// ICU language tags use hyphens, so "pt_BR" is read as "pt-BR". An empty or malformed name gives
// the root locale, so a bad culture costs only its special rules and is not an error.
icu::Locale LocaleOf(std::string_view culture) {
  if (culture.empty()) return icu::Locale::getRoot();
  std::string tag(culture);
  for (char& c : tag) {
    if (c == '_') c = '-';
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  if (U_FAILURE(status) || locale.isBogus()) return icu::Locale::getRoot();
  return locale;
}

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::UnicodeString FromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}
}  // namespace

std::string TextCase::ToUpper(std::string_view text, std::string_view culture) {
  return ToUtf8(FromUtf8(text).toUpper(LocaleOf(culture)));
}

std::string TextCase::ToLower(std::string_view text, std::string_view culture) {
  return ToUtf8(FromUtf8(text).toLower(LocaleOf(culture)));
}

std::string TextCase::CapitalizeWords(std::string_view text, std::string_view culture) {
  icu::Locale locale = LocaleOf(culture);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(locale, status));
  icu::UnicodeString value = FromUtf8(text);
  // Without a word iterator the input comes back unchanged. The no-lowercase option below is what
  // turns "hello wORLD" into "Hello WORLD" and not "Hello World".
  if (U_FAILURE(status)) return std::string(text);
  // The iterator is only read by toTitle; the string keeps no pointer to it afterwards.
  value.toTitle(words.get(), locale, U_TITLECASE_NO_LOWERCASE);
  return ToUtf8(value);
}

}  // namespace Engine

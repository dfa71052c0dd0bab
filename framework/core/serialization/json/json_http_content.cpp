/*
 * Turns JSON text into the bytes and content type of an HTTP request. The constructor encodes the
 * text once, and ToPostRequest sends those bytes with the charset name of the same encoding.
 */
#include "framework/core/serialization/json/json_http_content.h"

#include "framework/core/utility/utf16.h"

namespace Velmora::Serialization::Json {

namespace {
std::string Encode(const std::string& text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return text;
    case TextEncoding::Ascii: {
      // Outside ASCII a character becomes "?", one per character.
      std::string out;
      for (char16_t unit : Utility::Utf16::FromUtf8(text)) {
        // The second half of a surrogate pair is skipped, since the first half has already given
        // the "?".
        if (unit >= 0xDC00 && unit <= 0xDFFF) continue;
        out += unit < 0x80 ? static_cast<char>(unit) : '?';
      }
      return out;
    }
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian: {
      const bool little = encoding == TextEncoding::Utf16LittleEndian;
      std::string out;
      for (char16_t unit : Utility::Utf16::FromUtf8(text)) {
        // Each unit is split by hand, so the result does not depend on the machine's byte order:
        // U+20AC gives AC 20 in little endian and 20 AC in big endian. No byte order mark is
        // written.
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        out += little ? low : high;
        out += little ? high : low;
      }
      return out;
    }
  }
  return text;
}

std::string_view CharsetOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return "utf-8";
    case TextEncoding::Utf16LittleEndian: return "utf-16";
    case TextEncoding::Utf16BigEndian: return "utf-16BE";
    case TextEncoding::Ascii: return "us-ascii";
  }
  return "utf-8";
}
}  // namespace

// The body is encoded from text_, not from the parameter, which has been moved from by then. This
// relies on text_ being declared before body_.
JsonHttpContent::JsonHttpContent(std::string text, TextEncoding encoding, Text)
    : text_(std::move(text)), body_(Encode(text_, encoding)), encoding_(encoding) {}

std::string JsonHttpContent::ContentType() const {
  return std::string(kMediaType) + "; charset=" + std::string(CharsetOf(encoding_));
}

::Engine::HttpRequest JsonHttpContent::ToPostRequest(std::string url) const {
  return ::Engine::HttpRequest::Post(std::move(url), body_, ContentType());
}

}  // namespace Velmora::Serialization::Json

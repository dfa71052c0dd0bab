#pragma once

#include <string>
#include <string_view>

#include "engine/net/http_request.h"
#include "framework/core/serialization/json/json.h"

namespace Velmora::Serialization::Json {

// The text encodings a request body can be sent in.
enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Ascii };

// An HTTP request body: a value's compact JSON text, encoded (UTF-8 unless another encoding is
// given), with the media type "application/json".
class JsonHttpContent {
 public:
  static constexpr std::string_view kMediaType = "application/json";

  template <typename T>
  explicit JsonHttpContent(const T& value, TextEncoding encoding = TextEncoding::Utf8)
      : JsonHttpContent(Json::SerializeToString(value), encoding, Text{}) {}

  const std::string& JsonText() const { return text_; }
  // The bytes sent: the text in the content's encoding.
  const std::string& Body() const { return body_; }
  TextEncoding Encoding() const { return encoding_; }
  std::string_view MediaType() const { return kMediaType; }
  // "application/json; charset=utf-8", with the encoding's name.
  std::string ContentType() const;

  // A POST of this body to the address.
  ::Engine::HttpRequest ToPostRequest(std::string url) const;

 private:
  struct Text {};
  JsonHttpContent(std::string text, TextEncoding encoding, Text);

  std::string text_;
  std::string body_;
  TextEncoding encoding_;
};

}  // namespace Velmora::Serialization::Json

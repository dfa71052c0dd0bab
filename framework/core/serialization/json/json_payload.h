#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/serialization/json/json.h"

namespace Velmora::Serialization::Json {

// A web-request payload of compact JSON, posted in the request body (never attached to the address).
class JsonPayload {
 public:
  static constexpr std::string_view kContentType = "application/json";
  static constexpr std::string_view kDefaultMethod = "POST";

  explicit JsonPayload(std::string payload) : payload_(std::move(payload)) {}

  template <typename T>
  static JsonPayload CreatePostFromObject(const T& value) {
    return JsonPayload(Json::SerializeToString(value));
  }

  const std::string& Payload() const { return payload_; }
  // The payload's UTF-8 bytes.
  std::vector<std::uint8_t> BinaryData() const { return {payload_.begin(), payload_.end()}; }
  std::string_view ContentType() const { return kContentType; }
  std::string_view DefaultMethod() const { return kDefaultMethod; }
  bool AttachToUri() const { return false; }

 private:
  std::string payload_;
};

}  // namespace Velmora::Serialization::Json

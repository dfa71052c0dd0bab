// Feeds arbitrary bytes to the desktop remote configuration as a fetched answer. A refusal is an
// expected outcome; a crash, an exception, or an accepted answer whose non-text values are not JSON
// is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/desktop/remote_config_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto entries = Platform::ParseRemoteConfigAnswer(text, error);
  if (!entries) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto document = nlohmann::json::parse(text);
  if (entries->size() != document.size()) std::abort();
  for (const auto& [key, value] : *entries) {
    const auto& original = document.at(key);
    if (original.is_string() ? value != original.get<std::string>() : nlohmann::json::parse(value) != original) {
      std::abort();
    }
  }
  return 0;
}

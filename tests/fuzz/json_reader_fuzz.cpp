// Feeds arbitrary bytes to the JSON reader. A format error is an expected outcome; anything else
// that escapes, a crash, or a tree whose written form does not read back to itself is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/console.h"
#include "framework/core/serialization/json/invalid_json_format_exception.h"
#include "framework/core/serialization/json/json_parser.h"

using Velmora::Serialization::Json::InvalidJsonFormatException;
using Velmora::Serialization::Json::JsonParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Engine::Console::SetEcho(false);
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Velmora::PropertyTreePtr tree;
  try {
    tree = JsonParser::ParseJsonToPropertyTree(text);
  } catch (const InvalidJsonFormatException&) {
    return 0;
  }
  // The writer must give valid JSON that reads back to the same text.
  std::string written = JsonParser::GetJsonFromPropertyTree(*tree);
  std::string again;
  try {
    again = JsonParser::GetJsonFromPropertyTree(*JsonParser::ParseJsonToPropertyTree(written));
  } catch (const InvalidJsonFormatException&) {
    std::abort();
  }
  if (again != written) std::abort();
  return 0;
}

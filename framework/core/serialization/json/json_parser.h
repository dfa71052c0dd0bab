#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/core/properties/property_tree.h"

namespace Velmora::Serialization::Json {

// The framework's JSON text reader and tree writer. Reading is one forward scan, lenient where the
// shipped data needs it: a comma before "}" is accepted, text that ends early gives what was read,
// and text after the outermost closing bracket is not looked at. Format errors throw
// InvalidJsonFormatException.
class JsonParser {
 public:
  // Objects and arrays nested deeper than this are refused rather than exhausting the stack.
  static constexpr int kMaxDepth = 512;

  static PropertyTreePtr ParseJsonToPropertyTree(std::string_view text);
  // Reads from `start`; when the character before it is "[" the call reads an array. `end` is the
  // index of the closing bracket, or the text's length when there was none.
  static PropertyTreePtr ParseJsonToPropertyTree(std::string_view text, std::size_t start, std::size_t& end);

  // Compact JSON. Array elements are written in index order; in objects, leaves come first.
  static std::string GetJsonFromPropertyTree(const PropertyTree& tree);
  static void WriteTree(const PropertyTree& tree, std::string& out);
  // Writes one leaf: kinds read unquoted stay unquoted while their text is still valid as such.
  static void WriteLeaf(const TextProperty& property, std::string& out);

  static std::string Escape(std::string_view text);
  static void AppendEscaped(std::string_view text, std::string& out);
  static std::string Enquote(std::string_view text);
};

}  // namespace Velmora::Serialization::Json

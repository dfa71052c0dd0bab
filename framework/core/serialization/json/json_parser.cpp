#include "framework/core/serialization/json/json_parser.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/text/utf8.h"
#include "framework/core/log/log.h"
#include "framework/core/serialization/json/invalid_json_format_exception.h"
#include "framework/core/serialization/json/json_field_utility.h"
#include "framework/core/serialization/json/json_property.h"

namespace Velmora::Serialization::Json {

namespace {
constexpr std::string_view kUnquotedValueError = "The value {0} is not a proper unescaped value in JSON. This will throw exceptions in future updates";
constexpr char32_t kReplacement = 0xFFFD;

std::string Replace(std::string text, std::string_view marker, std::string_view value) {
  auto at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
  return text;
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Decodes one UTF-8 sequence at `i`, advancing past it; a malformed sequence gives nullopt and
// advances one byte.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return std::nullopt;
  }
  char32_t code = lead & (0xFF >> (length + 1));
  for (int k = 1; k < length; ++k) {
    unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    code = (code << 6) | (next & 0x3F);
  }
  bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += static_cast<std::size_t>(length);
  return code;
}

// The key as the writer will write it: malformed UTF-8 becomes the replacement character. Keys are
// compared in this form, so two keys that differ only in malformed bytes are one key, here as in
// the written text.
std::string KeyAsWritten(const std::string& key) {
  std::string out;
  out.reserve(key.size());
  for (std::size_t i = 0; i < key.size();) {
    std::size_t from = i;
    if (auto code = DecodeUtf8(key, i)) {
      out.append(key, from, i - from);
    } else {
      ::Engine::Utf8::Append(out, kReplacement);
    }
  }
  return out;
}

bool EscapedAsUnicode(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x604) || c == 0x70F ||
         (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x200C && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF);
}

bool IsValidRawValue(std::string_view text) {
  return text == "true" || text == "false" || text == "null" || JsonFieldUtility::IsValidJsonNumber(text);
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  PropertyTreePtr Parse(std::size_t start, std::size_t& end, int depth) {
    auto tree = std::make_shared<PropertyTree>();
    end = text_.size();
    if (text_.empty()) return tree;
    if (depth > JsonParser::kMaxDepth) Fail(start, "JSON error at '{0}' '{1}': Nesting is deeper than the reader allows.");

    const bool isArray = start > 0 && text_[start - 1] == '[';
    tree->SetSequentialLayout(isArray);
    std::size_t counter = 0;
    std::string key = isArray ? "0" : "";
    bool expectValue = isArray;
    enum class Quote { None, Key, Value } quote = Quote::None;
    std::string buffer;
    bool valueStarted = false, valueQuoted = false, valueEnded = false;
    bool sawContent = false;

    auto storeValue = [&](std::size_t at) {
      JsonObjectType kind = JsonObjectType::String;
      if (!valueQuoted) {
        if (buffer == "true" || buffer == "false") {
          kind = JsonObjectType::Boolean;
        } else if (buffer == "null") {
          kind = JsonObjectType::Null;
        } else if (JsonFieldUtility::IsValidJsonNumber(buffer)) {
          kind = JsonObjectType::Number;
        } else {
          Log::Error(Replace(std::string(kUnquotedValueError), "{0}", buffer));
        }
      }
      key = KeyAsWritten(key);
      CheckUnique(*tree, key, at);
      tree->AddProperty(key, std::make_shared<JsonProperty>(std::move(buffer), kind));
      buffer.clear();
      key.clear();
      expectValue = false;
      valueStarted = valueQuoted = valueEnded = false;
    };

    for (std::size_t i = start; i < text_.size(); ++i) {
      const char c = text_[i];
      if (quote != Quote::None) {
        if (c == '\\') {
          if (!DecodeEscape(i, buffer)) return tree;
        } else if (c == '"') {
          if (quote == Quote::Key) {
            key = std::move(buffer);
            buffer.clear();
          } else {
            valueEnded = true;
          }
          quote = Quote::None;
        } else {
          buffer += c;
        }
        continue;
      }
      if (IsWhiteSpace(c)) {
        if (valueStarted) valueEnded = true;
        continue;
      }
      const bool first = !sawContent;
      sawContent = true;

      if (expectValue && (c == ',' || c == '}' || c == ']')) {
        if (valueStarted) {
          storeValue(i);
        } else if (!(c == ']' && isArray && first)) {
          Fail(i, "JSON error at '{0}' '{1}': Expected a value before '" + std::string(1, c) + "'.");
        }
      }

      switch (c) {
        case ',':
          if (valueStarted) FailAfterValue(i, c);
          if (isArray) {
            key = std::to_string(++counter);
            expectValue = true;
          }
          break;
        case '}':
        case ']':
          if (valueStarted) FailAfterValue(i, c);
          if (isArray != (c == ']')) {
            Fail(i, std::string("JSON error at '{0}' '{1}': Read a '") + c + "' character that closes no open " +
                        (isArray ? "object." : "array."));
          }
          end = i;
          return tree;
        case '"':
          if (valueStarted && !valueQuoted) {
            Fail(i, "JSON error at '{0}' '{1}': Read a '\"' character, but currently parsing unenquoted value, this is not allowed!");
          }
          if (valueStarted) FailAfterValue(i, c);
          if (expectValue) {
            quote = Quote::Value;
            valueStarted = valueQuoted = true;
          } else {
            quote = Quote::Key;
          }
          buffer.clear();
          break;
        case ':':
          if (valueStarted) FailAfterValue(i, c);
          if (key.empty()) Fail(i, "JSON error at '{0}' '{1}': Read a ':' character, but there is no key before it.");
          expectValue = true;
          break;
        case '{':
        case '[': {
          if (valueStarted) FailAfterValue(i, c);
          if (key.empty() && first && !isArray) {
            std::size_t nestedEnd = 0;
            auto nested = Parse(i + 1, nestedEnd, depth + 1);
            end = nestedEnd;
            return nested;
          }
          if (key.empty() || !expectValue) FailNeither(i, c);
          std::size_t nestedEnd = 0;
          auto nested = Parse(i + 1, nestedEnd, depth + 1);
          key = KeyAsWritten(key);
          CheckUnique(*tree, key, i);
          tree->AddPropertyTree(std::move(key), std::move(nested));
          key.clear();
          expectValue = false;
          i = nestedEnd;
          break;
        }
        default:
          if (valueStarted) {
            if (valueQuoted || valueEnded) FailAfterValue(i, c);
            buffer += c;
          } else if (expectValue) {
            valueStarted = true;
            valueQuoted = false;
            buffer.assign(1, c);
          } else {
            FailNeither(i, c);
          }
      }
    }
    return tree;
  }

 private:
  std::string Excerpt(std::size_t at) const {
    std::size_t from = at > 10 ? at - 10 : 0;
    return std::string(text_.substr(from, 30));
  }

  [[noreturn]] void Fail(std::size_t at, std::string message) const {
    message = Replace(std::move(message), "{0}", std::to_string(at));
    throw InvalidJsonFormatException(Replace(std::move(message), "{1}", Excerpt(at)));
  }

  [[noreturn]] void FailNeither(std::size_t at, char c) const {
    std::string message =
        "JSON error at '{0}' '{2}': Read a '{1}' character, but because currently not parsing neither key, nor value, "
        "this is not allowed.";
    message = Replace(std::move(message), "{0}", std::to_string(at));
    message = Replace(std::move(message), "{1}", std::string(1, c));
    throw InvalidJsonFormatException(Replace(std::move(message), "{2}", Excerpt(at)));
  }

  // Two values without a separator would otherwise run together into one.
  [[noreturn]] void FailAfterValue(std::size_t at, char c) const {
    Fail(at, std::string("JSON error at '{0}' '{1}': Read a '") + c + "' character after a complete value; expected ',', '}' or ']'.");
  }

  void CheckUnique(const PropertyTree& tree, const std::string& key, std::size_t at) const {
    if (tree.Properties().Contains(key) || tree.PropertyTrees().Contains(key)) {
      Fail(at, "JSON error at '{0}' '{1}': The key '" + key + "' appears more than once in one object.");
    }
  }

  std::optional<char32_t> ReadHex4(std::size_t from) const {
    if (from + 4 > text_.size()) {
      throw InvalidJsonFormatException("The incoming unicode sequence '0x" + std::string(text_.substr(from)) +
                                       "' can not be parsed to an integer!");
    }
    std::string_view digits = text_.substr(from, 4);
    std::string_view trimmed = digits;
    while (!trimmed.empty() && IsWhiteSpace(trimmed.front())) trimmed.remove_prefix(1);
    while (!trimmed.empty() && IsWhiteSpace(trimmed.back())) trimmed.remove_suffix(1);
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value, 16);
    if (trimmed.empty() || ec != std::errc() || ptr != trimmed.data() + trimmed.size()) {
      throw InvalidJsonFormatException("The incoming unicode sequence '0x" + std::string(digits) +
                                       "' can not be parsed to an integer!");
    }
    return static_cast<char32_t>(value);
  }

  // `i` is at the backslash; leaves it at the escape's last character. False when the text ends.
  bool DecodeEscape(std::size_t& i, std::string& out) const {
    if (i + 1 >= text_.size()) {
      i = text_.size();
      return false;
    }
    const char c = text_[++i];
    switch (c) {
      case '"': case '\\': case '/': out += c; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': {
        char32_t code = *ReadHex4(i + 1);
        i += 4;
        if (code >= 0xD800 && code <= 0xDBFF) {
          // A pair of escapes stands for one character outside the basic plane.
          if (i + 6 < text_.size() && text_[i + 1] == '\\' && text_[i + 2] == 'u') {
            char32_t low = *ReadHex4(i + 3);
            if (low >= 0xDC00 && low <= 0xDFFF) {
              i += 6;
              ::Engine::Utf8::Append(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
              return true;
            }
          }
          code = kReplacement;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
          code = kReplacement;
        }
        ::Engine::Utf8::Append(out, code);
        return true;
      }
      default: {
        std::size_t at = i;
        char32_t code = DecodeUtf8(text_, at).value_or(static_cast<unsigned char>(c));
        std::string shown(text_.substr(i, at - i));
        throw InvalidJsonFormatException("The incoming character '" + shown + "' (" + std::to_string(code) +
                                         ") is not a valid escaped character!");
      }
    }
  }

  std::string_view text_;
};

struct Element {
  std::size_t index;
  const std::string* key;
  const TextProperty* leaf;
  const PropertyTree* tree;
};

std::optional<std::size_t> IndexOf(std::string_view key) {
  std::size_t value = 0;
  auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  if (key.empty() || ec != std::errc() || ptr != key.data() + key.size()) return std::nullopt;
  return value;
}
}  // namespace

PropertyTreePtr JsonParser::ParseJsonToPropertyTree(std::string_view text) {
  std::size_t end = 0;
  return ParseJsonToPropertyTree(text, 0, end);
}

PropertyTreePtr JsonParser::ParseJsonToPropertyTree(std::string_view text, std::size_t start, std::size_t& end) {
  return Reader(text).Parse(start, end, 0);
}

std::string JsonParser::GetJsonFromPropertyTree(const PropertyTree& tree) {
  std::string out;
  WriteTree(tree, out);
  return out;
}

void JsonParser::WriteLeaf(const TextProperty& property, std::string& out) {
  auto* json = dynamic_cast<const JsonProperty*>(&property);
  if (json != nullptr && !json->EnquoteValue() && IsValidRawValue(json->Value())) {
    out += json->Value();
    return;
  }
  out += '"';
  AppendEscaped(property.Value(), out);
  out += '"';
}

void JsonParser::WriteTree(const PropertyTree& tree, std::string& out) {
  const bool sequential = tree.HasSequentialLayout();
  out += sequential ? '[' : '{';
  std::vector<Element> elements;
  elements.reserve(tree.Properties().Size() + tree.PropertyTrees().Size());
  constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
  for (const auto& [key, leaf] : tree.Properties()) elements.push_back({kNoIndex, &key, leaf.get(), nullptr});
  for (const auto& [key, sub] : tree.PropertyTrees()) elements.push_back({kNoIndex, &key, nullptr, sub.get()});
  if (sequential) {
    // Leaves and sub-trees are kept apart; the element order of the array is the order of the keys.
    for (Element& element : elements) element.index = IndexOf(*element.key).value_or(kNoIndex);
    std::stable_sort(elements.begin(), elements.end(),
                     [](const Element& a, const Element& b) { return a.index < b.index; });
  }
  bool firstElement = true;
  for (const Element& element : elements) {
    if (!firstElement) out += ',';
    firstElement = false;
    if (!sequential) {
      out += '"';
      AppendEscaped(*element.key, out);
      out += "\":";
    }
    if (element.leaf != nullptr) WriteLeaf(*element.leaf, out);
    else WriteTree(*element.tree, out);
  }
  out += sequential ? ']' : '}';
}

std::string JsonParser::Escape(std::string_view text) {
  std::string out;
  AppendEscaped(text, out);
  return out;
}

void JsonParser::AppendEscaped(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    switch (c) {
      case '\b': out += "\\b"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\f': out += "\\f"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      default: break;
    }
    std::size_t from = i;
    // Malformed UTF-8 would make the output invalid JSON text; it becomes the replacement character.
    char32_t code = DecodeUtf8(text, i).value_or(kReplacement);
    if (EscapedAsUnicode(code)) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
    } else {
      out.append(text.substr(from, i - from));
    }
  }
}

std::string JsonParser::Enquote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

}  // namespace Velmora::Serialization::Json

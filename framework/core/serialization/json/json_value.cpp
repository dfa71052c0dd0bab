/*
 * Does the type-independent half of the JSON conversions: scalars are parsed from and printed to
 * text, and registered records are moved between memory and JSON through their TypeInfo. Parsers
 * report failure by returning false and leave logging, throwing or a fallback value to the caller,
 * while writers append to the string they are given and keep what it already holds. A record is
 * written field by field and read back from a property tree in two passes, leaves before
 * sub-trees. Type lookups go through the global TypeRegistry, so a type must be registered before
 * its records can be handled.
 */
#include "framework/core/serialization/json/json_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "framework/core/log/log.h"
#include "framework/core/serialization/json/json_property.h"

namespace Velmora::Serialization::Json::detail {

namespace {
// Both markers must stay in this text: LogConversionFailure looks them up and replaces them, and
// std::string::replace throws std::out_of_range when a marker is not found.
constexpr std::string_view kConversionFailure = "Can't parse and match type for field: {0} with value '{1}'";
// Significant digits, not decimals. With 7 of them 0.1f is written as 0.1, where nine would give
// 0.100000001.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

std::string_view TrimSpace(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Digits only, after an optional sign: the invariant integer syntax.
bool SplitSign(std::string_view& text, bool& negative) {
  // Trimming comes before the sign test, so " -5 " works, but white space between sign and digits
  // fails the digit check below.
  text = TrimSpace(text);
  negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // On success the caller's view holds at least one digit and nothing else. That is why the
  // integer parsers check only the error code of from_chars, which can then fail only by overflow.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The invariant real syntax: sign, digits with "," group separators, "." fraction, exponent.
template <typename F>
bool ParseReal(std::string_view text, F& value) {
  // A plain JSON number needs none of the clean-up below.
  if (JsonFieldUtility::IsValidJsonNumber(text)) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec == std::errc() && ptr == text.data() + text.size()) return true;
  }
  text = TrimSpace(text);
  if (text == "NaN") {
    value = std::numeric_limits<F>::quiet_NaN();
    return true;
  }
  if (text == "Infinity" || text == "-Infinity") {
    value = text.front() == '-' ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    return true;
  }
  // std::from_chars does not accept a leading plus, so one is dropped here; a second one is
  // rejected further down.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::string cleaned;
  cleaned.reserve(text.size());
  bool integerPart = true;
  for (char c : text) {
    if (c == '.' || c == 'e' || c == 'E') integerPart = false;
    // Separators are dropped wherever they stand in the integer part, without checking groups of
    // three: "1,234.5" becomes "1234.5". A comma after the point or exponent is kept and makes the
    // character check fail, as in "1.5,0".
    if (c == ',' && integerPart) continue;
    cleaned += c;
  }
  if (!cleaned.empty() && cleaned.front() == '+') return false;
  if (cleaned.empty()) return false;
  bool digitsSeen = std::any_of(cleaned.begin(), cleaned.end(), [](char c) { return c >= '0' && c <= '9'; });
  // from_chars would also take spellings such as "inf" and "nan". This check keeps them out, so
  // the exact words tested above are the only non-finite forms.
  if (!digitsSeen || cleaned.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  const char* begin = cleaned.data();
  const char* end = begin + cleaned.size();
  auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
  return ec == std::errc() && ptr == end;
}

template <typename F>
void WriteReal(F value, int digits, std::string& out) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  // to_chars writes a small exponent letter; the output uses a capital one, so 1e20 becomes
  // "1E+20".
  for (char* c = buffer; c != ptr; ++c)
    if (*c == 'e') *c = 'E';
  out.append(buffer, ptr);
}
}  // namespace

// Only logs and returns, so the caller has to choose the value to store or throw.
void LogConversionFailure(std::string_view field, std::string_view text) {
  std::string message(kConversionFailure);
  message.replace(message.find("{0}"), 3, field);
  message.replace(message.find("{1}"), 3, text);
  Log::Error(message);
}

void FailAssign(std::string_view field, std::string_view text, std::string_view typeName) {
  throw ArgumentException("The value '" + std::string(text) + "' cannot be stored in a field of type " +
                              std::string(typeName),
                          std::string(field));
}

// For callers that cannot go on without a type description: an unknown type throws here instead of
// returning null.
const TypeInfo& RequireType(std::type_index type) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  if (info == nullptr) throw ArgumentException(std::string("The type ") + type.name() + " is not registered for JSON");
  return *info;
}

// Ignores case but does not trim, so "TRUE" is accepted and " true" is not. The target is left
// alone on failure.
bool ParseBool(std::string_view text, bool& value) {
  if (EqualsIgnoringCase(text, "true")) value = true;
  else if (EqualsIgnoringCase(text, "false")) value = false;
  else return false;
  return true;
}

bool ParseSigned(std::string_view text, long long& value) {
  bool negative = false;
  if (!SplitSign(text, negative)) return false;
  unsigned long long magnitude = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc()) return false;
  constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  if (negative) {
    // The negative range reaches one further than the positive one. The magnitude
    // 9223372036854775808 is valid only with a minus sign and is mapped to min() directly, because
    // it does not fit a long long before negation.
    if (magnitude > kMax + 1) return false;
    value = magnitude == kMax + 1 ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
  } else {
    if (magnitude > kMax) return false;
    value = static_cast<long long>(magnitude);
  }
  return true;
}

// A minus sign is accepted for zero only: "-0" gives 0 and "-5" fails. The target may already hold
// the magnitude when false is returned, so callers must test the result before using it.
bool ParseUnsigned(std::string_view text, unsigned long long& value) {
  bool negative = false;
  if (!SplitSign(text, negative)) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc()) return false;
  return !negative || value == 0;
}

bool ParseFloat(std::string_view text, float& value) { return ParseReal(text, value); }
bool ParseDouble(std::string_view text, double& value) { return ParseReal(text, value); }
void WriteFloat(float value, std::string& out) { WriteReal(value, kFloatDigits, out); }
void WriteDouble(double value, std::string& out) { WriteReal(value, kDoubleDigits, out); }

void WriteSigned(long long value, std::string& out) {
  // The longest 64-bit results take 20 characters, sign included, so the buffer cannot run out.
  char buffer[24];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ptr);
}

void WriteUnsigned(unsigned long long value, std::string& out) {
  char buffer[24];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ptr);
}

// A number is tried first and is accepted even when no entry has that value. Names must match
// exactly, including case and surrounding space.
bool ParseEnum(const TypeInfo* type, std::string_view text, std::int64_t& value) {
  long long number = 0;
  if (ParseSigned(text, number)) {
    value = number;
    return true;
  }
  if (type == nullptr) return false;
  for (const EnumEntry& entry : type->EnumValues()) {
    if (entry.name == text) {
      value = entry.value;
      return true;
    }
  }
  return false;
}

// When several names share a value, the first entry listed wins.
const std::string* EnumName(const TypeInfo* type, std::int64_t value) {
  if (type == nullptr) return nullptr;
  for (const EnumEntry& entry : type->EnumValues())
    if (entry.value == value) return &entry.name;
  return nullptr;
}

bool ParseCharacter(std::string_view text, char32_t limit, char32_t& value) {
  std::size_t at = 0;
  if (!text.empty()) {
    auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte gives the length of the UTF-8 sequence, with 0 for a continuation byte. The
    // text must be exactly that long, so a longer text such as "65" falls through to the numeric
    // form.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length != 0 && length == text.size()) {
      // The mask keeps the payload bits of the lead byte. For C3 A9 it is 0x1F, leaving 3; the
      // next byte adds six bits, (3 << 6) | 0x29 = 233.
      char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
      bool valid = true;
      for (at = 1; at < length; ++at) {
        auto next = static_cast<unsigned char>(text[at]);
        valid = valid && (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
      }
      // Surrogate codes are no characters by themselves, so they are refused in this form.
      if (valid && code <= limit && !(code >= 0xD800 && code <= 0xDFFF)) {
        value = code;
        return true;
      }
    }
  }
  unsigned long long number = 0;
  if (!ParseUnsigned(text, number) || number > limit) return false;
  value = static_cast<char32_t>(number);
  return true;
}

// A type with its own writer decides the whole output, and withTypeName then has no effect.
// Otherwise the type name, when asked for, comes first and the fields follow in the order of
// Fields().
void WriteRecord(const TypeInfo& type, const void* record, std::string& out, bool withTypeName) {
  if (type.CustomWrite()) {
    PropertyTreePtr tree = type.CustomWrite()(record);
    if (tree) JsonParser::WriteTree(*tree, out);
    else out += "null";
    return;
  }
  out += '{';
  bool first = true;
  if (withTypeName) {
    out += '"';
    out += kEncodedTypeKey;
    out += "\":\"";
    JsonParser::AppendEscaped(type.QualifiedName(), out);
    out += '"';
    first = false;
  }
  for (const FieldInfo& field : type.Fields()) {
    if (!first) out += ',';
    first = false;
    out += '"';
    JsonParser::AppendEscaped(field.JsonKey(), out);
    out += "\":";
    field.write(record, out);
  }
  out += '}';
}

// Fields missing from the tree keep the value they had, and keys without a field are skipped.
// AfterRead runs last on both paths, when the record is completely filled.
void ReadRecord(const TypeInfo& type, void* record, const PropertyTree& tree) {
  if (type.CustomRead()) {
    type.CustomRead()(record, tree);
    if (type.AfterRead()) type.AfterRead()(record);
    return;
  }
  const std::size_t count = tree.EntryCount();
  for (std::size_t i = 0; i < count; ++i) {
    const PropertyTree::Entry entry = tree.EntryAt(i);
    if (entry.IsTree()) continue;
    const PropertyTree::KeyText key = entry.Key();
    // The type name describes the record and is not one of its fields; InstanceType has its own
    // lookup for it.
    if (key.View() == kEncodedTypeKey) continue;
    const FieldInfo* field = type.FindField(key.View());
    if (field == nullptr) continue;
    if (entry.Text() == PropertyTree::kNullValue) field->reset(record);
    else field->readLeaf(record, entry.Text(), entry.Kind());
  }
  // Sub-trees wait for this second pass, so every leaf field is already set when the first nested
  // value is read.
  for (std::size_t i = 0; i < count; ++i) {
    const PropertyTree::Entry entry = tree.EntryAt(i);
    if (!entry.IsTree()) continue;
    const FieldInfo* field = type.FindField(entry.Key().View());
    if (field != nullptr) field->readTree(record, entry.Tree());
  }
  if (type.AfterRead()) type.AfterRead()(record);
}

// Falls back to the declared type when the name is absent, empty, a sub-tree, unregistered or not
// assignable, so a bad name raises no error here.
const TypeInfo& InstanceType(const TypeInfo& declared, const PropertyTree& tree) {
  auto named = tree.FindEntry(kEncodedTypeKey);
  if (!named || named->IsTree() || named->Text().empty()) return declared;
  // Only a registered subtype is honoured: outside text must not choose what gets constructed.
  const TypeInfo* type = TypeRegistry::Global().Find(named->Text());
  if (type == nullptr || !type->IsAssignableTo(declared)) return declared;
  return *type;
}

std::vector<PropertyTree::Entry> ChildrenInOrder(const PropertyTree& tree) {
  const std::size_t count = tree.EntryCount();
  std::vector<PropertyTree::Entry> children;
  children.reserve(count);
  // With a list already in index order, neither the grouping nor the sort below is needed.
  if (tree.HasSequentialLayout() && tree.InIndexOrder()) {
    for (std::size_t i = 0; i < count; ++i) children.push_back(tree.EntryAt(i));
    return children;
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < count; ++i) {
      const PropertyTree::Entry entry = tree.EntryAt(i);
      if (entry.IsTree() == (pass == 1)) children.push_back(entry);
    }
  }
  // The passes above put leaves first, which would disturb a mixed list: leaves 0 and 2 with
  // sub-tree 1 arrive as 0, 2, 1, and the sort restores 0, 1, 2. Keys that are not indexes sort
  // last and, as the sort is stable, keep their relative order.
  if (tree.HasSequentialLayout()) {
    auto index = [](const PropertyTree::Entry& entry) {
      return entry.KeyIsIndex() ? static_cast<std::uint64_t>(entry.KeyIndex()) : std::numeric_limits<std::uint64_t>::max();
    };
    std::stable_sort(children.begin(), children.end(),
                     [&](const PropertyTree::Entry& a, const PropertyTree::Entry& b) { return index(a) < index(b); });
  }
  return children;
}

// A leaf that is not a JsonProperty carries no JSON kind and counts as a string.
JsonObjectType KindOf(const TextProperty& leaf) {
  auto* json = dynamic_cast<const JsonProperty*>(&leaf);
  return json ? json->ObjectType() : JsonObjectType::String;
}

}  // namespace Velmora::Serialization::Json::detail

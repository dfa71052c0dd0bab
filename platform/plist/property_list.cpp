/*
 * Reads an XML property list into JSON: libplist builds a node tree from the text and Convert
 * copies that tree recursively. ReadXml first checks the size, the plist tag and the nesting of
 * the raw text, before the library is called, and Convert counts the depth again on the real
 * nodes. The tree and the buffers that libplist hands out are given to owners at once, so early
 * returns free them too. A failure comes back as an empty result with its reason in the error
 * string.
 */
#include "platform/plist/property_list.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace Platform {
namespace {

struct PlistDeleter {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// libplist hands out buffers made with malloc.
struct MallocDeleter {
  void operator()(char* text) const { std::free(text); }
};
using MallocText = std::unique_ptr<char, MallocDeleter>;

std::string Base64(const unsigned char* bytes, std::uint64_t length) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Every started group of three bytes takes four digits: 4 bytes need (4 + 2) / 3 * 4 = 8
  // characters.
  out.reserve(static_cast<std::size_t>((length + 2) / 3 * 4));
  for (std::uint64_t i = 0; i < length; i += 3) {
    const std::uint32_t a = bytes[i];
    const std::uint32_t b = i + 1 < length ? bytes[i + 1] : 0;
    const std::uint32_t c = i + 2 < length ? bytes[i + 2] : 0;
    const std::uint32_t triple = (a << 16) | (b << 8) | c;
    out += kDigits[(triple >> 18) & 63];
    out += kDigits[(triple >> 12) & 63];
    // Absent bytes become padding: one leftover byte ends in two equals signs, two leftover bytes
    // in one. The single byte 0x4D gives TQ==.
    out += i + 1 < length ? kDigits[(triple >> 6) & 63] : '=';
    out += i + 2 < length ? kDigits[triple & 63] : '=';
  }
  return out;
}

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
std::string DateText(std::int32_t seconds) {
  // The Unix time of 2001-01-01, so 0 seconds gives 2001-01-01T00:00:00Z and -1 the last second of
  // 2000.
  constexpr std::int64_t kEpochOffset = 978307200;
  const std::time_t time = static_cast<std::time_t>(kEpochOffset + seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

bool Convert(plist_t node, int depth, nlohmann::json& out, std::string& error) {
  // The root has depth 0, so a value 64 levels below it still converts and one at 65 fails the
  // whole document.
  if (depth > PropertyList::kMaxDepth) {
    error = "nested deeper than " + std::to_string(PropertyList::kMaxDepth) + " levels";
    return false;
  }
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
      out = nlohmann::json::object();
      plist_dict_iter iter = nullptr;
      plist_dict_new_iter(node, &iter);
      // The iterator belongs to the caller and has to be freed even when a nested value fails.
      std::unique_ptr<void, decltype(&std::free)> iterOwner(iter, &std::free);
      while (true) {
        char* rawKey = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &rawKey, &value);
        MallocText key(rawKey);
        // A null value marks the end of the dictionary.
        if (value == nullptr) break;
        nlohmann::json converted;
        if (!Convert(value, depth + 1, converted, error)) return false;
        out[key ? key.get() : ""] = std::move(converted);
      }
      return true;
    }
    case PLIST_ARRAY: {
      out = nlohmann::json::array();
      const std::uint32_t size = plist_array_get_size(node);
      for (std::uint32_t i = 0; i < size; ++i) {
        nlohmann::json converted;
        if (!Convert(plist_array_get_item(node, i), depth + 1, converted, error)) return false;
        out.push_back(std::move(converted));
      }
      return true;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      char* raw = nullptr;
      plist_get_string_val(node, &raw);
      MallocText text(raw);
      out = text ? std::string(text.get()) : std::string();
      return true;
    }
    case PLIST_BOOLEAN: {
      std::uint8_t value = 0;
      plist_get_bool_val(node, &value);
      out = value != 0;
      return true;
    }
    case PLIST_UINT: {
      std::uint64_t value = 0;
      plist_get_uint_val(node, &value);
      // Negative integers come back in two's complement.
      out = static_cast<std::int64_t>(value);
      return true;
    }
    case PLIST_REAL: {
      double value = 0.0;
      plist_get_real_val(node, &value);
      out = value;
      return true;
    }
    case PLIST_DATE: {
      std::int32_t seconds = 0, microseconds = 0;
      plist_get_date_val(node, &seconds, &microseconds);
      // Microseconds are dropped; the text has whole seconds only.
      out = DateText(seconds);
      return true;
    }
    case PLIST_DATA: {
      char* raw = nullptr;
      std::uint64_t length = 0;
      plist_get_data_val(node, &raw, &length);
      MallocText bytes(raw);
      out = Base64(reinterpret_cast<const unsigned char*>(bytes.get()), bytes ? length : 0);
      return true;
    }
    default:
      // Other node types become null and do not fail the document.
      out = nullptr;
      return true;
  }
}

// The deepest nesting of dictionaries and arrays in the text, counted before the library walks it:
// its parser recurses per level, so a hostile file must not reach it.
int NestingDepth(std::string_view text) {
  // A dictionary holding an array takes the depth through 1, 2, 1, 0 and leaves deepest at 2. A
  // self-closing element matches neither test, so it opens no level.
  int depth = 0, deepest = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<dict>") || rest.starts_with("<array>")) {
      deepest = std::max(deepest, ++depth);
    } else if (rest.starts_with("</dict") || rest.starts_with("</array")) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<nlohmann::json> PropertyList::ReadXml(std::string_view text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "larger than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  if (text.find("<plist") == std::string_view::npos) {
    error = "not an XML property list";
    return std::nullopt;
  }
  if (NestingDepth(text) > kMaxDepth) {
    error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  plist_t raw = nullptr;
  // The length fits 32 bits because texts above kMaxBytes have already been turned away.
  plist_from_xml(text.data(), static_cast<std::uint32_t>(text.size()), &raw);
  PlistPtr root(raw);
  if (!root) {
    error = "not an XML property list";
    return std::nullopt;
  }
  nlohmann::json out;
  // Convert only borrows the tree; root frees it on return.
  if (!Convert(raw, 0, out, error)) return std::nullopt;
  return out;
}

}  // namespace Platform

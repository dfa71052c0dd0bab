/*
 * Keeps header fields in one flat list and answers lookups by scanning it, so order and repeated
 * names survive. Remove, Get and GetAll match names through the same ASCII-only comparison; Set is
 * built from Remove and Add, and Contains from Get.
 */
#include "engine/net/http_headers.h"

#include <algorithm>

namespace Engine {

namespace {
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) : fields_(fields) {}

void HttpHeaders::Add(std::string name, std::string value) { fields_.push_back({std::move(name), std::move(value)}); }

// The old fields go before the new one joins at the end, so a replaced header loses its place: A,
// B followed by Set of A leaves B, A.
void HttpHeaders::Set(std::string name, std::string value) {
  Remove(name);
  Add(std::move(name), std::move(value));
}

void HttpHeaders::Remove(std::string_view name) {
  std::erase_if(fields_, [&](const Field& field) { return EqualsIgnoringAsciiCase(field.name, name); });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
  for (const auto& field : fields_) {
    if (EqualsIgnoringAsciiCase(field.name, name)) return field.value;
  }
  return std::nullopt;
}

std::vector<std::string> HttpHeaders::GetAll(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& field : fields_) {
    if (EqualsIgnoringAsciiCase(field.name, name)) values.push_back(field.value);
  }
  return values;
}

bool HttpHeaders::Contains(std::string_view name) const { return Get(name).has_value(); }

}  // namespace Engine

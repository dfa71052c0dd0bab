/*
 * Turns enumeration values into names and back by walking the table each enumeration supplies in
 * its EnumNames specialisation. The NamedEnum concept keeps these helpers from accepting an
 * enumeration without such a table.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

// The names of an enumeration's values, as saved: specialise EnumNames<E> with
//   static constexpr std::array<std::pair<E, std::string_view>, N> kEntries{...};
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::kEntries; };

// A value without a table row gives an empty name, not an error.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
  for (const auto& [entry, name] : EnumNames<E>::kEntries) {
    if (entry == value) return name;
  }
  return {};
}

// The match is exact, including case; the first row with the name wins.
template <NamedEnum E>
constexpr std::optional<E> ParseEnumName(std::string_view name) {
  for (const auto& [entry, entryName] : EnumNames<E>::kEntries) {
    if (entryName == name) return entry;
  }
  return std::nullopt;
}

// Compares the underlying numbers, so the order of the rows does not matter. The table must hold
// at least one row, since the result of the search is dereferenced.
template <NamedEnum E>
constexpr E LowestEnumValue() {
  const auto& entries = EnumNames<E>::kEntries;
  return std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
           return static_cast<std::underlying_type_t<E>>(a.first) < static_cast<std::underlying_type_t<E>>(b.first);
         })->first;
}

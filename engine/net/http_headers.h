#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Header fields in the order given or received. Names compare without regard to ASCII case, and a
// name may appear more than once (Set-Cookie, or a header a server repeats).
class HttpHeaders {
 public:
  struct Field {
    std::string name;
    std::string value;
  };

  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<Field> fields);

  void Add(std::string name, std::string value);
  // Replaces every field of that name with one.
  void Set(std::string name, std::string value);
  void Remove(std::string_view name);

  // The first value of that name.
  std::optional<std::string> Get(std::string_view name) const;
  std::vector<std::string> GetAll(std::string_view name) const;
  bool Contains(std::string_view name) const;

  const std::vector<Field>& Fields() const { return fields_; }
  std::size_t Size() const { return fields_.size(); }
  bool Empty() const { return fields_.empty(); }
  void Clear() { fields_.clear(); }

 private:
  std::vector<Field> fields_;
};

// ASCII case-insensitive equality, as header names and URL schemes compare.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace Engine

#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/resources/resources.h"

namespace Engine {

// Configuration assets: JSON objects in the packaged resources read into plain structs whose member
// initialisers are the defaults. A struct declares its fields once with ENGINE_CONFIG_FIELDS; a
// field missing from the file keeps its default, and a field of the wrong type is logged and keeps
// its default while the other fields are still read. A missing file, text that is not JSON, or a
// top level that is not an object is logged and gives a default-constructed T.
class ConfigAssets {
 public:
  template <typename T>
  static T Load(std::string_view path);

  // Reads one declared field; used by ENGINE_CONFIG_FIELDS.
  template <typename V>
  static void ReadField(const nlohmann::json& json, const char* name, V& field);

 private:
  static void ReportLoadFailure(std::string_view path, std::string_view reason);
  static void ReportWrongField(const char* name, std::string_view reason);

  // The asset being read on this thread, for the field messages.
  class Reading {
   public:
    explicit Reading(std::string_view path);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    std::string previous_;
  };
};

template <typename T>
T ConfigAssets::Load(std::string_view path) {
  std::string error;
  auto json = Resources::LoadJson(path, error);
  if (!json) {
    ReportLoadFailure(path, error);
    return T{};
  }
  if (!json->is_object()) {
    ReportLoadFailure(path, "the top level is not a JSON object");
    return T{};
  }
  Reading reading(path);
  T result{};
  try {
    json->get_to(result);
  } catch (const std::exception& exception) {
    ReportLoadFailure(path, exception.what());
    return T{};
  }
  return result;
}

template <typename V>
void ConfigAssets::ReadField(const nlohmann::json& json, const char* name, V& field) {
  if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a record must be a JSON object", &json);
  auto it = json.find(name);
  if (it == json.end()) return;
  // The library turns true into 1 and 2.7 into 2 without a word; in a hand-edited asset either is a
  // mistake worth a line.
  if constexpr (std::is_same_v<V, bool>) {
    if (!it->is_boolean()) return ReportWrongField(name, "expected true or false, got " + it->dump());
  } else if constexpr (std::is_integral_v<V>) {
    if (!it->is_number_integer()) return ReportWrongField(name, "expected a whole number, got " + it->dump());
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!it->is_number()) return ReportWrongField(name, "expected a number, got " + it->dump());
  }
  try {
    // Read into a fresh value first so a half-read record never replaces the default.
    V value = field;
    it->get_to(value);
    field = std::move(value);
  } catch (const nlohmann::json::exception& exception) {
    ReportWrongField(name, exception.what());
  }
}

}  // namespace Engine

#define ENGINE_CONFIG_FIELD_TO_JSON(field) engine_config_json[#field] = engine_config_value.field;
#define ENGINE_CONFIG_FIELD_FROM_JSON(field) \
  ::Engine::ConfigAssets::ReadField(engine_config_json, #field, engine_config_value.field);

// Declares the JSON fields of a plain struct (up to 64), beside it in its namespace. The JSON keys
// are the member names.
#define ENGINE_CONFIG_FIELDS(Type, ...)                                                     \
  inline void to_json(nlohmann::json& engine_config_json, const Type& engine_config_value) { \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_CONFIG_FIELD_TO_JSON, __VA_ARGS__))      \
  }                                                                                         \
  inline void from_json(const nlohmann::json& engine_config_json, Type& engine_config_value) { \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_CONFIG_FIELD_FROM_JSON, __VA_ARGS__))    \
  }

/*
 * Converts a glm::vec3 to and from a JSON array of three numbers; reading checks the whole shape
 * first and throws on a mismatch, so a rejected field leaves the target vector unchanged.
 */
#include "game/duel/map/map_config.h"

#include <nlohmann/json.hpp>

void nlohmann::adl_serializer<glm::vec3>::to_json(nlohmann::json& json, const glm::vec3& value) {
  json = nlohmann::json::array({value.x, value.y, value.z});
}

void nlohmann::adl_serializer<glm::vec3>::from_json(const nlohmann::json& json, glm::vec3& value) {
  const bool numbers = json.is_array() && json.size() == 3 && json[0].is_number() && json[1].is_number() &&
                       json[2].is_number();
  if (!numbers) throw nlohmann::json::type_error::create(302, "expected [x, y, z], got " + json.dump(), &json);
  value = {json[0].get<float>(), json[1].get<float>(), json[2].get<float>()};
}

#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/content/camera_rig_content.h"

namespace GameTesting {

// A level animator as the level's state machine drives it: each of its triggers leads to the state
// of that name ("Play" to the pull, "Continue" back to the start of the next fight).
inline nlohmann::json LevelAnimatorStandIn() {
  nlohmann::json states = nlohmann::json::array();
  nlohmann::json parameters = nlohmann::json::array();
  nlohmann::json transitions = nlohmann::json::array();
  const std::pair<const char*, std::string_view> triggers[] = {
      {"Continue", Game::Content::kStartState},
      {"Play", Game::Content::kGameplayState},
      {"Player Wins", Game::Content::kPlayerWinsState},
      {"Opponent Wins", Game::Content::kOpponentWinsState},
      {"Change Opponent", Game::Content::kChangeOpponentState},
      {"Player Far Away", Game::Content::kPlayerFarAwayState},
      {"Select Car", "Select Car"},
  };
  for (const auto& [trigger, state] : triggers) {
    states.push_back({{"name", std::string(state)}, {"loop", true}});
    parameters.push_back({{"name", trigger}, {"type", "Trigger"}});
    transitions.push_back({{"to", std::string(state)}, {"conditions", {{{"parameter", trigger}}}}});
  }
  return {{"parameters", parameters},
          {"defaultState", std::string(Game::Content::kStartState)},
          {"states", states},
          {"anyStateTransitions", transitions}};
}

}  // namespace GameTesting

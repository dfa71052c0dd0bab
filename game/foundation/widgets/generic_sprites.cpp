#include "game/foundation/widgets/generic_sprites.h"

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "engine/core/run_state.h"
#include "engine/resources/resources.h"

namespace {

std::unique_ptr<GenericSprites>& Held() {
  static std::unique_ptr<GenericSprites> instance;
  // Loaded from the run's resources; the next run reads the asset again.
  [[maybe_unused]] static const bool forgottenWithTheRun = (Engine::RunState::Add("Game.GenericSprites", &GenericSprites::Reset), true);
  return instance;
}

// A named sprite of the set: its image resource, or null (logged) when the entry is not a path.
std::shared_ptr<const Engine::Sprite> SpriteField(const nlohmann::json& set, const char* field) {
  auto it = set.find(field);
  if (it == set.end() || !it->is_string()) {
    Engine::Console::Warning(std::string("GenericSprites: \"") + field + "\" names no image resource");
    return nullptr;
  }
  return Engine::Sprite::Load(it->get<std::string>());
}

}  // namespace

const GenericSprites* GenericSprites::Instance() {
  auto& held = Held();
  if (!held) held = Load();
  return held.get();
}

void GenericSprites::Reset() { Held().reset(); }

std::unique_ptr<GenericSprites> GenericSprites::Load() {
  auto json = Engine::Resources::LoadJson(configPath);
  if (!json) return nullptr;
  if (!json->is_object()) {
    Engine::Console::Error("GenericSprites: " + std::string(configPath) + " is not a sprite set");
    return nullptr;
  }
  auto set = std::make_unique<GenericSprites>();
  set->coinsSprite_ = SpriteField(*json, "coinsSprite");
  set->colorSkinSprite_ = SpriteField(*json, "colorSkinSprite");
  set->gemsSprite_ = SpriteField(*json, "gemsSprite");
  set->boostRefilSprite_ = SpriteField(*json, "boostRefilSprite");
  return set;
}

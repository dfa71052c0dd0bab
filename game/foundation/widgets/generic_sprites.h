#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/sprite.h"

// The sprites the screens share (coins, gems, a colour skin, boost refills), from the packaged
// asset "Utils/GenericSprites": a JSON object naming each sprite's image resource.
class GenericSprites {
 public:
  static constexpr std::string_view configPath = "Utils/GenericSprites";

  // The set, loaded on first use and kept for the process; null while the asset is missing or is
  // not a sprite set, and the next use tries again.
  static const GenericSprites* Instance();
  // Forgets the loaded set, so the next use reads the asset again.
  static void Reset();

  const std::shared_ptr<const Engine::Sprite>& CoinsSprite() const { return coinsSprite_; }
  const std::shared_ptr<const Engine::Sprite>& ColorSkinSprite() const { return colorSkinSprite_; }
  const std::shared_ptr<const Engine::Sprite>& GemsSprite() const { return gemsSprite_; }
  const std::shared_ptr<const Engine::Sprite>& BoostRefilSprite() const { return boostRefilSprite_; }

 private:
  static std::unique_ptr<GenericSprites> Load();

  std::shared_ptr<const Engine::Sprite> coinsSprite_;
  std::shared_ptr<const Engine::Sprite> colorSkinSprite_;
  std::shared_ptr<const Engine::Sprite> gemsSprite_;
  std::shared_ptr<const Engine::Sprite> boostRefilSprite_;
};

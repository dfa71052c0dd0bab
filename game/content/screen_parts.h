#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class SpriteAtlas;
class Text;
struct Sprite;
}  // namespace Engine

namespace Game::Content::ScreenParts {

// The screens' colours until the shared interface palette replaces them.
inline const Engine::Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
inline const Engine::Color kShade{0.06f, 0.07f, 0.10f, 0.85f};
inline const Engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline const Engine::Color kAccent{0.99f, 0.76f, 0.16f, 1.0f};
inline const Engine::Color kGo{0.18f, 0.70f, 0.33f, 1.0f};
inline const Engine::Color kVideo{0.20f, 0.45f, 0.90f, 1.0f};

struct Sprites {
  std::shared_ptr<const Engine::SpriteAtlas> atlas;
  std::shared_ptr<const Engine::Sprite> Get(std::string_view name) const;
  static Sprites Load();
};

// Built inactive under its parent, so that its scene data is in place before its creation step
// runs; the caller activates it.
Engine::SceneObject& Child(Engine::SceneObject& parent, const std::string& name);
Engine::RectTransform& Place(Engine::SceneObject& object, Engine::Vector2 anchor, Engine::Vector2 position,
                             Engine::Vector2 size, Engine::Vector2 pivot = {0.5f, 0.5f});
// A canvas with its group and raycaster, filling the screen: what a window needs on its object.
Engine::SceneObject& WindowObject(Engine::SceneObject& root, const std::string& name);
// Pictures take no presses unless they are a button's or a modal backdrop's.
Engine::Image& AddImage(Engine::SceneObject& object, const Sprites& sprites, std::string_view sprite, Engine::Color color,
                        bool sliced = false);
Engine::Text& AddText(Engine::SceneObject& object, const std::string& content, float size, Engine::Color color);
// A label whose text is a localization key, shown in the player's language and following switches.
Engine::Text& AddLocalizedText(Engine::SceneObject& object, const std::string& key, float size, Engine::Color color);
Engine::Button& AddButton(Engine::SceneObject& object, const Sprites& sprites, Engine::Color color);
// A stretched, active child holding one label.
Engine::Text& AddLabel(Engine::SceneObject& parent, const std::string& name, Engine::Vector2 anchor, Engine::Vector2 position,
                       Engine::Vector2 size, const std::string& content, float fontSize, Engine::Color color,
                       bool localized = false);

}  // namespace Game::Content::ScreenParts

#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

// The pieces an overlay drawn in code is built from: a canvas of its own above the scene's, children
// laid out from the middle, plain words.
namespace Engine::OverlayParts {

// A screen-space canvas of its own, sorted at `sortingOrder`, scaled from the reference resolution
// halfway between width and height, and taking pointers.
Engine::SceneObject& MakeRoot(const std::string& name, int sortingOrder, Engine::Vector2 referenceResolution);
// A child laid out from its parent's middle.
Engine::SceneObject& MakeChild(Engine::SceneObject& parent, const std::string& name, Engine::Vector2 centre,
                               Engine::Vector2 size);
// Centred words that take no pointer. Rich text is off: the texts come from data and settings and
// must never act as markup.
Engine::Text& AddText(Engine::SceneObject& object, const std::string& text, float size, Engine::Color color);

}  // namespace Engine::OverlayParts

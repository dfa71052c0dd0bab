/*
 * Low-level helpers for building interface screens in code: sprite lookup, child objects,
 * placement, pictures, texts and buttons. Objects made by Child and WindowObject come back
 * inactive; the caller adds components, places the object and then switches it on. AddLabel is the
 * exception and goes through all of those steps itself. The Sprites value holds the loaded sheet
 * and is passed to the picture and button helpers.
 */
#include "game/content/screen_parts.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "framework/localization/localized_text_component.h"
#include "framework/localization/ui_text_target.h"

namespace Game::Content::ScreenParts {

namespace {
constexpr std::string_view kSpriteSheet = "Hud/Sprites";
}

// Gives null when no sheet is loaded, so AddImage then leaves its picture without a sprite instead
// of failing.
std::shared_ptr<const Engine::Sprite> Sprites::Get(std::string_view name) const {
  return atlas ? atlas->GetSprite(name) : nullptr;
}

// Asks for the sheet on each call; load it once per screen and pass the result along.
Sprites Sprites::Load() { return Sprites{Engine::SpriteAtlas::Load(kSpriteSheet)}; }

Engine::SceneObject& Child(Engine::SceneObject& parent, const std::string& name) {
  auto& object = Engine::SceneObject::Create(name);
  // Switched off before it is parented, so that it is never active under a live parent while half
  // built.
  object.SetActive(false);
  object.Transform().SetParent(&parent.Transform(), false);
  Engine::EnsureRectTransform(object);
  return object;
}

Engine::RectTransform& Place(Engine::SceneObject& object, Engine::Vector2 anchor, Engine::Vector2 position,
                             Engine::Vector2 size, Engine::Vector2 pivot) {
  auto& rect = Engine::EnsureRectTransform(object);
  // Both anchors sit on one point, so the size is the real size rather than a margin, and the
  // position runs from that point to the pivot.
  rect.SetAnchorsAndPivot(anchor, pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

Engine::SceneObject& WindowObject(Engine::SceneObject& root, const std::string& name) {
  auto& object = Child(root, name);
  object.AddComponent<Engine::Canvas>();
  object.AddComponent<Engine::CanvasGroup>();
  object.AddComponent<Engine::GraphicRaycaster>();
  // A window's rect follows its parent's size, unlike the objects handled by Place.
  Engine::EnsureRectTransform(object).Stretch();
  return object;
}

Engine::Image& AddImage(Engine::SceneObject& object, const Sprites& sprites, std::string_view sprite, Engine::Color color,
                        bool sliced) {
  auto& image = object.AddComponent<Engine::Image>();
  image.sprite = sprites.Get(sprite);
  image.type = sliced ? Engine::Image::Type::Sliced : Engine::Image::Type::Simple;
  image.color = color;
  // A picture that took presses would block the buttons behind it. AddButton turns this back on
  // for its own face.
  image.raycastTarget = false;
  return image;
}

Engine::Text& AddText(Engine::SceneObject& object, const std::string& content, float size, Engine::Color color) {
  auto& text = object.AddComponent<Engine::Text>();
  text.Settings().fontSize = size;
  text.Settings().color = color;
  text.Settings().alignment = Engine::TextAnchor::MiddleCenter;
  // Text too long for its box runs past the sides instead of wrapping, so a box may be narrower
  // than its longest translation.
  text.Settings().horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
  text.SetText(content);
  text.raycastTarget = false;
  return text;
}

Engine::Text& AddLocalizedText(Engine::SceneObject& object, const std::string& key, float size, Engine::Color color) {
  // The key itself is the first content, so a label reads as its key until the localization has
  // put a translation in.
  auto& text = AddText(object, key, size, color);
  object.AddComponent<Velmora::Localization::UiTextTarget>();
  // The key is set right after the component is added. On an object still inactive from Child,
  // that is before its creation step runs.
  object.AddComponent<Velmora::Localization::LocalizedUiText>().localizedText.SetLocalizedStringKey(key);
  return text;
}

Engine::Button& AddButton(Engine::SceneObject& object, const Sprites& sprites, Engine::Color color) {
  auto& image = AddImage(object, sprites, "Panel", color, true);
  // The button's presses arrive through this picture; left as AddImage made it, the button could
  // not be pressed.
  image.raycastTarget = true;
  auto& button = object.AddComponent<Engine::Button>();
  button.targetGraphic = &image;
  return button;
}

// The position is that of the label's centre, as Place's default pivot is used. When localized is
// true, the content is a key and not the text to show.
Engine::Text& AddLabel(Engine::SceneObject& parent, const std::string& name, Engine::Vector2 anchor, Engine::Vector2 position,
                       Engine::Vector2 size, const std::string& content, float fontSize, Engine::Color color,
                       bool localized) {
  auto& object = Child(parent, name);
  Place(object, anchor, position, size);
  auto& text = localized ? AddLocalizedText(object, content, fontSize, color) : AddText(object, content, fontSize, color);
  object.SetActive(true);
  return text;
}

}  // namespace Game::Content::ScreenParts

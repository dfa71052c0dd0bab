/*
 * Builds interface elements as scene objects: a helper makes an inactive child, a layout box
 * places it, images, text and controls are added, and activation comes last. Window roots are left
 * inactive for the caller, and list rows get their rectangle from the layout instead of a box. The
 * larger builders are composed from the smaller ones, so a change to the shared image or text
 * helper reaches buttons, counters and bars alike. The shared state is the sprite sheet loaded by
 * the constructor and one currency sprite asset made on first use. The returned references and
 * pointers refer to objects and components that live in the scene.
 */
#include "game/content/ui_kit.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "framework/localization/localized_text_component.h"
#include "framework/localization/ui_text_target.h"

namespace Game::Content {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;

// How far the soft shadow reaches past a panel, and how far it drops below it.
constexpr float kShadowSpread = 36.0f;
constexpr float kShadowDrop = 14.0f;
// A bar's fill sits this far inside its frame.
constexpr float kBarInset = 7.0f;
// The smallest an auto-sized label gets, as a share of its size.
constexpr float kAutoSizeFloor = 0.5f;
// An icon beside a button's label takes this share of the button's height.
constexpr float kButtonIconShare = 0.62f;

// Returns the object switched off, so whoever calls this must activate it once its components are
// set up. Creation order also matters: later children of a parent draw over earlier ones.
SceneObject& Child(SceneObject& parent, const std::string& name) {
  auto& object = SceneObject::Create(name);
  object.SetActive(false);
  object.Transform().SetParent(&parent.Transform(), false);
  Engine::EnsureRectTransform(object);
  return object;
}

// Decoration takes no presses: only buttons and a modal backdrop do.
Engine::Image& AddImage(SceneObject& object, std::shared_ptr<const Engine::Sprite> sprite, Color color,
                        Engine::Image::Type type) {
  auto& image = object.AddComponent<Engine::Image>();
  image.sprite = std::move(sprite);
  // Tests the member because the parameter has just been moved from and is empty by now. Without a
  // sprite there are no borders to slice, so the type falls back to Simple and a flat coloured box
  // is drawn.
  image.type = image.sprite ? type : Engine::Image::Type::Simple;
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// Shared by Label and PlainLabel. It leaves rich text at the component's default; PlainLabel and
// PriceLabel set it themselves afterwards.
Engine::Text& AddText(SceneObject& object, const std::string& content, const LabelStyle& style) {
  auto& text = object.AddComponent<Engine::Text>();
  auto& settings = text.Settings();
  settings.fontName = std::string(style.bold ? UiKit::kBoldFont : UiKit::kFont);
  settings.fontSize = style.size;
  settings.color = style.color;
  settings.alignment = style.alignment;
  settings.horizontalOverflow = style.wrap ? Engine::HorizontalWrapMode::Wrap : Engine::HorizontalWrapMode::Overflow;
  settings.verticalOverflow = Engine::VerticalWrapMode::Truncate;
  settings.bestFit = style.autoSize;
  // The asked size is also the ceiling, so fitting only shrinks: a 48 label may go down to 24, and
  // lines that still do not fit in height are cut by Truncate.
  settings.bestFitMaxSize = style.size;
  settings.bestFitMinSize = style.size * kAutoSizeFloor;
  text.color = style.color;
  text.SetText(content);
  text.raycastTarget = false;
  return text;
}

}  // namespace

UiBox UiBox::Centered(Vector2 position, Vector2 size) {
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

// Using the anchor as pivot makes the offset run from corner to corner: anchor {1, 1} with
// position {-20, -20} puts the element's top right corner 20 units in from the parent's.
UiBox UiBox::At(Vector2 anchor, Vector2 position, Vector2 size) { return At(anchor, position, size, anchor); }

UiBox UiBox::At(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
  return {anchor, anchor, pivot, position, size};
}

// The size is added to the full anchor span and the pivot is central, so the inset counts twice:
// an inset of 7 gives -14, which takes 7 off each side.
UiBox UiBox::Fill(float inset) {
  return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-2.0f * inset, -2.0f * inset}};
}

// Both anchors share one height, so `height` is absolute while the width follows the parent. The
// pivot is central, so `positionY` locates the middle of the band, not its top edge.
UiBox UiBox::Row(float anchorY, float positionY, float height, float sideInset) {
  return {{0.0f, anchorY}, {1.0f, anchorY}, {0.5f, 0.5f}, {0.0f, positionY}, {-2.0f * sideInset, height}};
}

UiKit::UiKit() : atlas_(Engine::SpriteAtlas::Load(kSpriteSheet)) {}

// Gives null for an empty name or when the sheet did not load; AddImage accepts that and draws a
// plain box.
std::shared_ptr<const Engine::Sprite> UiKit::Sprite(std::string_view name) const {
  return atlas_ && !name.empty() ? atlas_->GetSprite(name) : nullptr;
}

// Overwrites all five layout values, so it can also be called on an element already built to move
// it to another box.
Engine::RectTransform& UiKit::Place(SceneObject& object, const UiBox& box) {
  auto& rect = Engine::EnsureRectTransform(object);
  rect.SetAnchorMin(box.anchorMin);
  rect.SetAnchorMax(box.anchorMax);
  rect.SetPivot(box.pivot);
  rect.SetAnchoredPosition(box.position);
  rect.SetSizeDelta(box.size);
  return rect;
}

// The element is active on return, so a component added to it afterwards does not get the inactive
// set-up phase the builders here rely on.
SceneObject& UiKit::Node(SceneObject& parent, const std::string& name, const UiBox& box) {
  auto& object = Child(parent, name);
  Place(object, box);
  object.SetActive(true);
  return object;
}

// Left inactive on purpose. When not dimmed it has no image of its own, so presses that miss the
// content are not stopped here.
SceneObject& UiKit::WindowRoot(SceneObject& canvasRoot, const std::string& name, bool dimmed) const {
  auto& object = Child(canvasRoot, name);
  object.AddComponent<Engine::Canvas>();
  object.AddComponent<Engine::CanvasGroup>();
  object.AddComponent<Engine::GraphicRaycaster>();
  Engine::EnsureRectTransform(object).Stretch();
  if (dimmed) {
    // Hit, so that a press beside a popup does not reach the screen under it.
    AddImage(object, nullptr, Palette::kBackdrop, Engine::Image::Type::Simple).raycastTarget = true;
  }
  return object;
}

SceneObject& UiKit::Panel(SceneObject& parent, const std::string& name, const UiBox& box, Color fill) const {
  auto& panel = Child(parent, name);
  Place(panel, box);
  // Children draw in order: the shadow under the face, the border over its edge, then the content.
  auto& shadow = Child(panel, "Shadow");
  // The spread widens the shadow by 36 on each side and the drop then moves it down 14, so it
  // shows 50 units below the panel but only 22 above.
  Place(shadow, UiBox{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, -kShadowDrop},
                      {2.0f * kShadowSpread, 2.0f * kShadowSpread}});
  AddImage(shadow, Sprite(UiSprite::kShadow), Palette::kShadow, Engine::Image::Type::Sliced);
  shadow.SetActive(true);
  auto& face = Child(panel, "Face");
  Place(face, UiBox::Fill());
  AddImage(face, Sprite(UiSprite::kPanel), fill, Engine::Image::Type::Sliced);
  face.SetActive(true);
  auto& border = Child(panel, "Border");
  Place(border, UiBox::Fill());
  AddImage(border, Sprite(UiSprite::kPanelOutline), Palette::kPanelBorder, Engine::Image::Type::Sliced);
  border.SetActive(true);
  panel.SetActive(true);
  return panel;
}

Engine::Image& UiKit::Inset(SceneObject& parent, const std::string& name, const UiBox& box, Color fill) const {
  auto& object = Child(parent, name);
  Place(object, box);
  auto& image = AddImage(object, Sprite(UiSprite::kPanel), fill, Engine::Image::Type::Sliced);
  object.SetActive(true);
  return image;
}

// The key is copied into strings of its own, so the view passed in need not outlive the call.
Engine::Text& UiKit::Label(SceneObject& parent, const std::string& name, const UiBox& box, std::string_view key,
                           const LabelStyle& style) const {
  auto& object = Child(parent, name);
  Place(object, box);
  // The key shows until the localization service answers on the label's first frame.
  auto& text = AddText(object, std::string(key), style);
  object.AddComponent<Velmora::Localization::UiTextTarget>();
  // Set while the object is still inactive, so that the component already has its key when it
  // starts.
  object.AddComponent<Velmora::Localization::LocalizedUiText>().localizedText.SetLocalizedStringKey(std::string(key));
  object.SetActive(true);
  return text;
}

// Built on the first call and kept in a mutable member, which lets the const builders share it. If
// the sheet did not load, both sprites are null, yet the asset is still made and kept.
std::shared_ptr<const Engine::TextSpriteAsset> UiKit::CurrencySprites() const {
  if (!currencySprites_) {
    auto asset = std::make_shared<Engine::TextSpriteAsset>();
    asset->name = "Currencies";
    asset->sprites = {Sprite(UiSprite::kCoin), Sprite(UiSprite::kGem)};
    // The sheet's shapes are white: an inline sprite takes the colour an icon image would give it.
    asset->tints = {Palette::kCoinGold, Palette::kGemBlue};
    currencySprites_ = std::move(asset);
  }
  return currencySprites_;
}

Engine::Text& UiKit::PriceLabel(SceneObject& parent, const std::string& name, const UiBox& box,
                                const LabelStyle& style) const {
  // Starts from an empty plain label, which switches rich text off, so it has to be switched on
  // again after this call.
  auto& text = PlainLabel(parent, name, box, "", style);
  text.Settings().richText = true;
  text.spriteAsset = CurrencySprites();
  return text;
}

Engine::Text& UiKit::PlainLabel(SceneObject& parent, const std::string& name, const UiBox& box,
                                const std::string& content, const LabelStyle& style) const {
  auto& object = Child(parent, name);
  Place(object, box);
  auto& text = AddText(object, content, style);
  // Players type their names: a "<color>" in one is part of the name, not a command.
  text.Settings().richText = false;
  object.SetActive(true);
  return text;
}

// The heading is wrapped in neither direction of its row but may shrink from 72 to 36. The child
// is always named "Title".
Engine::Text& UiKit::Title(SceneObject& panel, std::string_view key, float height, float sideInset) const {
  LabelStyle style;
  style.size = 72.0f;
  style.color = Palette::kTitle;
  style.bold = true;
  style.wrap = false;
  // The centre lies half the height plus 20 below the panel's top edge: with a height of 140 that
  // is -90, so the band runs from 20 to 160 below the edge.
  return Label(panel, "Title", UiBox::Row(1.0f, -height * 0.5f - 20.0f, height, sideInset), key, style);
}

Engine::Image& UiKit::Icon(SceneObject& parent, const std::string& name, std::string_view sprite, const UiBox& box,
                           Color color) const {
  auto& object = Child(parent, name);
  Place(object, box);
  auto& image = AddImage(object, Sprite(sprite), color, Engine::Image::Type::Simple);
  // The sprite keeps its proportions inside the box, so a box of another shape leaves empty space
  // rather than distorting it.
  image.preserveAspect = true;
  object.SetActive(true);
  return image;
}

Color UiKit::ButtonColor(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary: return Palette::kPrimaryButton;
    case ButtonStyle::Secondary:
    case ButtonStyle::Round: return Palette::kSecondaryButton;
    case ButtonStyle::Disabled: return Palette::kDisabled;
    case ButtonStyle::Close: return Palette::kWarning;
  }
  // Reached only by a value outside the enumeration, since the switch handles every named style.
  return Palette::kSecondaryButton;
}

// Changes the colour alone: the face's sprite, the icon and whether the button takes presses stay
// as they were. A button with no face is ignored.
void UiKit::SetStyle(const UiButton& button, ButtonStyle style) {
  if (button.face != nullptr) button.face->color = ButtonColor(style);
}

// Sizes of the icon and label derive from `box.size.y`, so the box needs a fixed height. In one
// stretched vertically that value is only an offset to the parent's height, and with UiBox::Fill()
// it would be zero.
UiButton UiKit::Button(SceneObject& parent, const std::string& name, const UiBox& box, ButtonStyle style,
                       std::string_view key, std::string_view icon) const {
  UiButton result;
  auto& object = Child(parent, name);
  Place(object, box);
  const bool round = style == ButtonStyle::Round || style == ButtonStyle::Close;
  // The round sprite is scaled whole, so its box should be square to keep the shape; the other
  // face is sliced and keeps its corners at any width.
  result.face = &AddImage(object, Sprite(round ? UiSprite::kButtonRound : UiSprite::kButton), ButtonColor(style),
                          round ? Engine::Image::Type::Simple : Engine::Image::Type::Sliced);
  // AddImage turned this off; the face is what catches the press for the button, while the label
  // and icon over it let it through.
  result.face->raycastTarget = true;
  result.button = &object.AddComponent<Engine::Button>();
  result.button->targetGraphic = result.face;
  result.object = &object;
  // A close button gets its cross by default, but an icon the caller names wins.
  if (style == ButtonStyle::Close && icon.empty()) icon = UiSprite::kClose;

  // The face's lower lip is part of the button: its content is centred on the raised part.
  const float lift = round ? 0.0f : box.size.y * 0.03f;
  const float height = box.size.y;
  if (!icon.empty()) {
    // At a height of 120 the side is 67.2 alone on a round face, 79.2 alone on a plain one, and
    // 74.4 beside a label.
    const float side = key.empty() ? height * (round ? 0.56f : 0.66f) : height * kButtonIconShare;
    const UiBox place = key.empty() ? UiBox::Centered({0.0f, lift}, {side, side})
                                    : UiBox::At({0.0f, 0.5f}, {height * 0.2f + side * 0.5f, lift}, {side, side},
                                                {0.5f, 0.5f});
    result.icon = &Icon(object, "Icon", icon, place, Palette::kTextOnButton);
  }
  if (!key.empty()) {
    LabelStyle text;
    // Follows the height up to a cap: 120 gives 50.4, and from about 152 upwards the size stays at
    // 64.
    text.size = std::min(64.0f, height * 0.42f);
    text.color = Palette::kTextOnButton;
    text.bold = true;
    text.wrap = false;
    // Beside an icon the label takes the rest of the face.
    const float left = icon.empty() ? 24.0f : height * 0.2f + height * kButtonIconShare + 8.0f;
    // Unequal side margins on a stretched box: the width loses both, and the centre moves by half
    // their difference. With left 106.4 and right 24 that is -130.4 and 41.2. Without an icon both
    // are 24 and the shift is zero.
    UiBox place{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {(left - 24.0f) * 0.5f, lift},
                {-(left + 24.0f), -height * 0.16f}};
    result.label = &Label(object, "Label", place, key, text);
  }
  object.SetActive(true);
  return result;
}

// As with Button, the box needs a fixed height, because the icon's size and the number's left
// margin come from it.
UiCounter UiKit::Counter(SceneObject& parent, const std::string& name, const UiBox& box, std::string_view icon,
                         Color iconColor, float textSize) const {
  UiCounter result;
  auto& object = Child(parent, name);
  Place(object, box);
  // A dark pill behind both, so the number reads over any scene.
  AddImage(object, Sprite(UiSprite::kBarFrame), Palette::kPanel, Engine::Image::Type::Sliced);
  const float side = box.size.y * 1.1f;
  // Centred 0.35 of its side from the pill's left end, so the icon overhangs that end by 0.15 of
  // its side. For a pill 60 high the side is 66 and the overhang 9.9.
  result.icon = &Icon(object, "Icon", icon, UiBox::At({0.0f, 0.5f}, {side * 0.35f, 0.0f}, {side, side}, {0.5f, 0.5f}),
                      iconColor);
  LabelStyle style;
  style.size = textSize;
  style.bold = true;
  style.wrap = false;
  style.alignment = Engine::TextAnchor::MiddleCenter;
  // The icon's right edge, 0.35 + 0.5 of its side; the number is centred between there and 16
  // units before the pill's right end.
  const float left = side * 0.85f;
  result.amount = &PlainLabel(object, "Amount",
                              UiBox{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {(left - 16.0f) * 0.5f, 0.0f},
                                    {-(left + 16.0f), -8.0f}},
                              "0", style);
  result.object = &object;
  object.SetActive(true);
  return result;
}

// The object carries both the frame image and the slider. The fill sits in an inset area of its
// own, so that even a full bar stays inside the frame, and the label is made last to draw over the
// fill.
UiProgressBar UiKit::ProgressBar(SceneObject& parent, const std::string& name, const UiBox& box, Color fill) const {
  UiProgressBar result;
  auto& object = Child(parent, name);
  Place(object, box);
  result.frame = &AddImage(object, Sprite(UiSprite::kBarFrame), Palette::kTrack, Engine::Image::Type::Sliced);
  auto& area = Child(object, "FillArea");
  Place(area, UiBox::Fill(kBarInset));
  auto& fillObject = Child(area, "Fill");
  auto& fillRect = Engine::EnsureRectTransform(fillObject);
  fillRect.Stretch();
  result.fill = &AddImage(fillObject, Sprite(UiSprite::kBarFill), fill, Engine::Image::Type::Sliced);
  fillObject.SetActive(true);
  area.SetActive(true);
  auto& slider = object.AddComponent<Engine::Slider>();
  // A display, not a control: without this its disabled state would grey the frame out.
  slider.transition = Engine::Selectable::Transition::None;
  slider.SetInteractable(false);
  slider.fillRect = &fillRect;
  slider.direction = Engine::Slider::Direction::LeftToRight;
  // Comes after the fill and direction are assigned, and starts the bar empty without telling
  // listeners of a change.
  slider.SetValueWithoutNotify(0.0f);
  result.slider = &slider;
  LabelStyle style;
  // Taken from the box's own height, so the bar needs a fixed one: 50 high gives a caption of size
  // 30.
  style.size = box.size.y * 0.6f;
  style.bold = true;
  style.wrap = false;
  result.label = &PlainLabel(object, "Label", UiBox::Fill(), "", style);
  result.object = &object;
  object.SetActive(true);
  return result;
}

SceneObject& UiKit::List(SceneObject& parent, const std::string& name, const UiBox& box, float spacing) const {
  auto& object = Child(parent, name);
  Place(object, box);
  auto& layout = object.AddComponent<Engine::VerticalLayoutGroup>();
  layout.spacing = spacing;
  layout.childAlignment = Engine::TextAnchor::UpperCenter;
  layout.childControlWidth = true;
  layout.childForceExpandWidth = true;
  layout.childControlHeight = true;
  // Spare height is not shared out among the rows: they keep their preferred heights and gather at
  // the top.
  layout.childForceExpandHeight = false;
  object.SetActive(true);
  return object;
}

// Not placed by a box, because the list's layout group decides its position and width; the parent
// should therefore be an object made by List.
SceneObject& UiKit::ListItem(SceneObject& list, const std::string& name, float height) {
  auto& object = Child(list, name);
  auto& element = object.AddComponent<Engine::LayoutElement>();
  // Equal minimum and preferred heights keep the row from being squeezed when the list is too
  // short for its rows.
  element.minHeight = height;
  element.preferredHeight = height;
  object.SetActive(true);
  return object;
}

// Cells keep their size and the column count is fixed, so the box must be wide enough: 3 columns
// of 300 with gaps of 20 take 940 units.
SceneObject& UiKit::Grid(SceneObject& parent, const std::string& name, const UiBox& box, int columns, Vector2 cellSize,
                         Vector2 spacing) const {
  auto& object = Child(parent, name);
  Place(object, box);
  auto& layout = object.AddComponent<Engine::GridLayoutGroup>();
  layout.cellSize = cellSize;
  layout.spacing = spacing;
  layout.constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
  layout.constraintCount = columns;
  layout.childAlignment = Engine::TextAnchor::UpperCenter;
  object.SetActive(true);
  return object;
}

}  // namespace Game::Content

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/text/text_layout.h"
#include "game/content/ui_palette.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Sprite;
class SpriteAtlas;
class Text;
struct TextSpriteAsset;
}  // namespace Engine

namespace Game::Content {

// Where an element sits in its parent, in canvas units of the 1080x1920 reference screen. The
// anchors are fractions of the parent's rectangle; an element anchored to a corner or an edge stays
// there when the window is resized, and one stretched between two anchors grows with its parent.
struct UiBox {
  Engine::Vector2 anchorMin{0.5f, 0.5f};
  Engine::Vector2 anchorMax{0.5f, 0.5f};
  Engine::Vector2 pivot{0.5f, 0.5f};
  // From the anchors to the pivot.
  Engine::Vector2 position{0.0f, 0.0f};
  // Added to the anchors' span: the whole size when both anchors are one point.
  Engine::Vector2 size{100.0f, 100.0f};

  // A fixed size around a point of the parent's centre space.
  static UiBox Centered(Engine::Vector2 position, Engine::Vector2 size);
  // A fixed size at one anchor point (0..1 each way); its own pivot is the same point unless given.
  static UiBox At(Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size);
  static UiBox At(Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size, Engine::Vector2 pivot);
  // The parent's whole rectangle less an inset on every side.
  static UiBox Fill(float inset = 0.0f);
  // A band across the parent's width at one height, less a side inset: rows, titles, bars.
  static UiBox Row(float anchorY, float positionY, float height, float sideInset = 0.0f);
};

enum class ButtonStyle { Primary, Secondary, Disabled, Round, Close };

struct LabelStyle {
  float size = 48.0f;
  Engine::Color color = Palette::kText;
  Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter;
  bool bold = false;
  // The text shrinks (to half its size at most) rather than leave its box; longer texts wrap.
  bool autoSize = true;
  bool wrap = true;

  // The common case: a size, a colour and a weight, the rest as above.
  static LabelStyle Of(float size, Engine::Color color = Palette::kText, bool bold = false) {
    LabelStyle style;
    style.size = size;
    style.color = color;
    style.bold = bold;
    return style;
  }
};

// A button as the kit builds it: the clickable control with its face, and the label and icon when
// it has them.
struct UiButton {
  Engine::Button* button = nullptr;
  Engine::Image* face = nullptr;
  Engine::Text* label = nullptr;
  Engine::Image* icon = nullptr;
  Engine::SceneObject* object = nullptr;
};

// An icon beside a number: coins, gems, trophies, keys.
struct UiCounter {
  Engine::Image* icon = nullptr;
  Engine::Text* amount = nullptr;
  Engine::SceneObject* object = nullptr;
};

struct UiProgressBar {
  Engine::Slider* slider = nullptr;
  Engine::Image* frame = nullptr;
  Engine::Image* fill = nullptr;
  // A caption across the bar ("3/5"), empty at first.
  Engine::Text* label = nullptr;
  Engine::SceneObject* object = nullptr;
};

// The names of the screens' sprites in their sheet (tools/screens_content/ui_sprites.py).
namespace UiSprite {
inline constexpr std::string_view kPanel = "Panel";
inline constexpr std::string_view kPanelOutline = "PanelOutline";
inline constexpr std::string_view kButton = "Button";
inline constexpr std::string_view kButtonRound = "ButtonRound";
inline constexpr std::string_view kShadow = "Shadow";
inline constexpr std::string_view kBarFrame = "BarFrame";
inline constexpr std::string_view kBarFill = "BarFill";
inline constexpr std::string_view kClose = "IconClose";
inline constexpr std::string_view kCoin = "IconCoin";
inline constexpr std::string_view kGem = "IconGem";
inline constexpr std::string_view kTrophy = "IconTrophy";
inline constexpr std::string_view kStarEmpty = "IconStarEmpty";
inline constexpr std::string_view kStarFull = "IconStarFull";
inline constexpr std::string_view kLock = "IconLock";
inline constexpr std::string_view kPlay = "IconPlay";
inline constexpr std::string_view kVideo = "IconVideo";
inline constexpr std::string_view kSettings = "IconSettings";
inline constexpr std::string_view kSoundOn = "IconSoundOn";
inline constexpr std::string_view kSoundOff = "IconSoundOff";
inline constexpr std::string_view kVibration = "IconVibration";
inline constexpr std::string_view kShop = "IconShop";
inline constexpr std::string_view kCar = "IconCar";
inline constexpr std::string_view kGarage = "IconGarage";
inline constexpr std::string_view kGift = "IconGift";
inline constexpr std::string_view kChest = "IconChest";
inline constexpr std::string_view kArrow = "IconArrow";
inline constexpr std::string_view kCheck = "IconCheck";
inline constexpr std::string_view kLeaderboard = "IconLeaderboard";
inline constexpr std::string_view kCrown = "IconCrown";
inline constexpr std::string_view kKey = "IconKey";
inline constexpr std::string_view kBolt = "IconBolt";
inline constexpr std::string_view kEdit = "IconEdit";
}  // namespace UiSprite

// Builders of the screens' windows over the engine's interface toolkit and the window framework.
//
// Every object is made inactive under its parent, so that the scene data the builder sets is in
// place before its creation step runs; the builder activates what it makes, except the window root,
// which the caller activates once its window component and content are in place.
class UiKit {
 public:
  static constexpr std::string_view kSpriteSheet = "Screens/Sprites";
  static constexpr std::string_view kFont = "Arial.ttf";
  static constexpr std::string_view kBoldFont = "Arial Bold.ttf";

  // Loads the screens' sprite sheet; without it (logged by the loader) the shapes draw as flat boxes.
  UiKit();

  std::shared_ptr<const Engine::Sprite> Sprite(std::string_view name) const;

  // A plain element, for grouping.
  static Engine::SceneObject& Node(Engine::SceneObject& parent, const std::string& name, const UiBox& box);
  static Engine::RectTransform& Place(Engine::SceneObject& object, const UiBox& box);

  // A full-screen window object with its canvas, canvas group and raycaster, inactive; dimmed, it
  // darkens what lies behind and takes the presses that miss its content. The caller adds its
  // window component, its content, and activates it.
  Engine::SceneObject& WindowRoot(Engine::SceneObject& canvasRoot, const std::string& name, bool dimmed = true) const;

  // A rounded panel with its soft shadow and its border; what it holds goes under the returned object.
  Engine::SceneObject& Panel(Engine::SceneObject& parent, const std::string& name, const UiBox& box,
                             Engine::Color fill = Palette::kPanel) const;
  // A flat rounded box, without shadow or border: rows and slots inside a panel.
  Engine::Image& Inset(Engine::SceneObject& parent, const std::string& name, const UiBox& box,
                       Engine::Color fill = Palette::kPanelInset) const;

  // A label showing the text of a localization key in the player's language, following switches.
  Engine::Text& Label(Engine::SceneObject& parent, const std::string& name, const UiBox& box, std::string_view key,
                      const LabelStyle& style = {}) const;
  // A label whose text is set by code; its rich-text tags are shown as typed (nicknames).
  Engine::Text& PlainLabel(Engine::SceneObject& parent, const std::string& name, const UiBox& box,
                           const std::string& text, const LabelStyle& style = {}) const;
  // The inline sprites of the screens' texts: "<sprite=0>" is the coin in its gold, "<sprite=1>" the gem
  // in its blue.
  std::shared_ptr<const Engine::TextSpriteAsset> CurrencySprites() const;
  // A label whose text the screen's logic writes with prices in it: rich text on, so that the
  // currency sprites show (never for a text a player typed).
  Engine::Text& PriceLabel(Engine::SceneObject& parent, const std::string& name, const UiBox& box,
                           const LabelStyle& style = {}) const;
  // A window's heading: large, bold, in the title colour, across the top of `panel`; a wider side
  // inset keeps it clear of a close button in the corner.
  Engine::Text& Title(Engine::SceneObject& panel, std::string_view key, float height = 140.0f,
                      float sideInset = 60.0f) const;

  Engine::Image& Icon(Engine::SceneObject& parent, const std::string& name, std::string_view sprite, const UiBox& box,
                      Engine::Color color = Palette::kText) const;

  // A button with a label (empty key: none) and an icon (empty sprite: none). With both, the icon
  // sits at the left of the label; with the icon only, it fills the middle.
  UiButton Button(Engine::SceneObject& parent, const std::string& name, const UiBox& box, ButtonStyle style,
                  std::string_view key, std::string_view icon = {}) const;
  static Engine::Color ButtonColor(ButtonStyle style);
  // Repaints a kit button in another style (a choice that becomes available, or runs out).
  static void SetStyle(const UiButton& button, ButtonStyle style);

  // An icon with a number at its right, the number starting at "0".
  UiCounter Counter(Engine::SceneObject& parent, const std::string& name, const UiBox& box, std::string_view icon,
                    Engine::Color iconColor, float textSize = 52.0f) const;

  // A rounded bar filling from the left with its slider's value (0..1).
  UiProgressBar ProgressBar(Engine::SceneObject& parent, const std::string& name, const UiBox& box,
                            Engine::Color fill = Palette::kCoinGold) const;

  // An element that lays its children out in one column, top first, as wide as itself, each as high
  // as it prefers (a ListItem's height, a text's lines).
  Engine::SceneObject& List(Engine::SceneObject& parent, const std::string& name, const UiBox& box,
                            float spacing) const;
  // A row of a list, `height` high, active; fill it with the other builders.
  static Engine::SceneObject& ListItem(Engine::SceneObject& list, const std::string& name, float height);
  // An element that lays its children out in rows of `columns` cells of `cellSize`, top left first.
  Engine::SceneObject& Grid(Engine::SceneObject& parent, const std::string& name, const UiBox& box, int columns,
                            Engine::Vector2 cellSize, Engine::Vector2 spacing) const;

 private:
  std::shared_ptr<const Engine::SpriteAtlas> atlas_;
  // Made once, so that every price label shares one asset.
  mutable std::shared_ptr<const Engine::TextSpriteAsset> currencySprites_;
};

}  // namespace Game::Content

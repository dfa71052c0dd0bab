/*
 * Builds the in-match display as scene objects under one canvas root. AddHud loads the sprite
 * sheet once and calls one builder per window; a builder makes an inactive full-screen object,
 * adds the window's component and children through the shared helpers, points the component's
 * fields at those children and switches the object on last, so its creation step finds everything
 * set. Presses go from button handlers to the window components through Engine::Ref handles that
 * are checked on each press. The order of calls in AddHud is also the stacking order, so a window
 * added later covers the earlier ones.
 */
#include "game/content/hud_content.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "framework/localization/localized_text_component.h"
#include "framework/localization/ui_text_target.h"
#include "game/content/gift_window.h"
#include "game/duel/hud/boost_refil_ui.h"
#include "game/duel/hud/booster_window.h"
#include "game/duel/hud/dynamic_objects_window.h"
#include "game/duel/hud/emoji.h"
#include "game/duel/hud/emoji_window.h"
#include "game/duel/hud/floating_bonus_cash.h"
#include "game/duel/hud/gameplay_window.h"
#include "game/duel/hud/half_circle_start_indicator.h"
#include "game/duel/hud/info_message.h"
#include "game/duel/hud/nickname.h"
#include "game/duel/hud/speedometer.h"
#include "game/duel/hud/start_mini_game_window.h"

namespace Game::Content {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;

// The names passed to AddImage, such as "Panel", "Bar", "Ring" and "Needle", are looked up in this
// one sheet.
constexpr std::string_view kSpriteSheet = "Hud/Sprites";

// The display's palette.
const Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
// Slightly transparent, so the road still shows through the dark panels and buttons.
const Color kShade{0.06f, 0.07f, 0.10f, 0.85f};
const Color kAccent{0.99f, 0.76f, 0.16f, 1.0f};
const Color kGo{0.18f, 0.70f, 0.33f, 1.0f};
const Color kOpponent{1.0f, 0.55f, 0.45f, 1.0f};
const Color kWarn{0.93f, 0.26f, 0.21f, 1.0f};
const Color kTrack{0.2f, 0.22f, 0.28f, 0.9f};

// What the player sends from the picker: happy first, then sad.
constexpr std::array<const char*, 6> kPlayerEmojis{"\u263A", "\u2665", "\u2605", "\u270C", "\u2639", "\u2620"};

// Looks sprites up by name and gives null when there is no atlas, so a window can still be built
// without its pictures. It lives on the stack of AddHud; helpers may use the reference during the
// call but must not keep it.
struct Sprites {
  std::shared_ptr<const Engine::SpriteAtlas> atlas;
  std::shared_ptr<const Engine::Sprite> Get(std::string_view name) const {
    return atlas ? atlas->GetSprite(name) : nullptr;
  }
};

// Objects are built inactive under their parent, so their scene data is in place before their
// creation step runs; the caller activates them.
SceneObject& Child(SceneObject& parent, const std::string& name) {
  // Whatever is made here stays hidden until SetActive(true) is called on it. The builders below
  // leave only the two emoji labels and the FloatingBonusCash object off.
  auto& object = SceneObject::Create(name);
  object.SetActive(false);
  object.Transform().SetParent(&parent.Transform(), false);
  Engine::EnsureRectTransform(object);
  return object;
}

// Pins the object to a single anchor point, so the size delta is its real size and the position
// runs from that point to the pivot. With anchor {0.5, 0} and position {380, 140} the pivot lies
// 380 right of the parent's bottom centre and 140 above it. Anchors and pivot are set first
// because the other two values are read against them.
Engine::RectTransform& Place(SceneObject& object, Vector2 anchor, Vector2 position, Vector2 size,
                             Vector2 pivot = {0.5f, 0.5f}) {
  auto& rect = Engine::EnsureRectTransform(object);
  rect.SetAnchorsAndPivot(anchor, pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

// Everything a window needs on its object, filling the screen.
SceneObject& WindowObject(SceneObject& root, const std::string& name) {
  // Comes back inactive: the caller adds the window component and the content, then switches it
  // on.
  auto& object = Child(root, name);
  object.AddComponent<Engine::Canvas>();
  object.AddComponent<Engine::CanvasGroup>();
  object.AddComponent<Engine::GraphicRaycaster>();
  Engine::EnsureRectTransform(object).Stretch();
  return object;
}

// Only the buttons and the gift's modal backdrop take presses: a press anywhere else belongs to
// the road (the boost, the start needle).
Engine::Image& AddImage(SceneObject& object, const Sprites& sprites, std::string_view sprite, Color color,
                        bool sliced = false) {
  // The image ignores presses by default; AddButton and AddEmojiButton turn them back on for their
  // own backgrounds. Pass sliced for sprites stretched to odd sizes, such as "Panel" and "Bar", so
  // their borders keep their shape.
  auto& image = object.AddComponent<Engine::Image>();
  image.sprite = sprites.Get(sprite);
  image.type = sliced ? Engine::Image::Type::Sliced : Engine::Image::Type::Simple;
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// Text is centred and may run past its box, so a long value stays on one line and spills evenly to
// both sides. A caller that needs line breaks sets the wrap mode afterwards, as the info banner
// does.
Engine::Text& AddText(SceneObject& object, const std::string& content, float size, Color color) {
  auto& text = object.AddComponent<Engine::Text>();
  text.Settings().fontSize = size;
  text.color = color;
  text.Settings().alignment = Engine::TextAnchor::MiddleCenter;
  text.Settings().horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
  text.SetText(content);
  text.raycastTarget = false;
  return text;
}

// A label whose text is a localization key, shown in the player's language and following switches.
Engine::Text& AddLocalizedText(SceneObject& object, const std::string& key, float size, Color color) {
  // The key itself is the first content, so the label shows the raw key until the localized
  // component puts the translation in its place.
  auto& text = AddText(object, key, size, color);
  object.AddComponent<Velmora::Localization::UiTextTarget>();
  object.AddComponent<Velmora::Localization::LocalizedUiText>().localizedText.SetLocalizedStringKey(key);
  return text;
}

// The sliced panel image is both the background and the press area, so its raycastTarget has to go
// back on after AddImage has cleared it; otherwise the button would get no presses.
Engine::Button& AddButton(SceneObject& object, const Sprites& sprites, Color color) {
  auto& image = AddImage(object, sprites, "Panel", color, true);
  image.raycastTarget = true;
  auto& button = object.AddComponent<Engine::Button>();
  button.targetGraphic = &image;
  return button;
}

// --- The labels over the cars ---

template <typename T>
T& AddLabel(SceneObject& parent, const std::string& name, Vector2 size, float fontSize, Color color) {
  // T needs a public text field that takes an Engine::Text pointer. The text child is switched on
  // but the label itself is not, so each caller decides whether it shows from the start.
  auto& object = Child(parent, name);
  Place(object, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
  auto& label = object.AddComponent<T>();
  auto& textObject = Child(object, "Text");
  Engine::EnsureRectTransform(textObject).Stretch();
  label.text = &AddText(textObject, "", fontSize, color);
  textObject.SetActive(true);
  return label;
}

void AddDynamicObjects(SceneObject& root) {
  auto& object = WindowObject(root, "DynamicObjectsWindow");
  auto& window = object.AddComponent<Game::UI::DynamicObjectsWindow>();

  auto& player = AddLabel<Game::UI::Nickname>(object, "PlayerNickname", {360.0f, 64.0f}, 40.0f, kInk);
  player.clampToScreenEdge = true;
  player.GameObject().SetActive(true);
  auto& opponent = AddLabel<Game::UI::Nickname>(object, "OpponentNickname", {360.0f, 64.0f}, 40.0f, kOpponent);
  opponent.clampToScreenEdge = true;
  auto& flag = Child(opponent.GameObject(), "Flag");
  // Sits outside the label: centred 40 left of its left edge and 60 wide, it covers the strip from
  // 70 to 10 units beyond that edge.
  Place(flag, {0.0f, 0.5f}, {-40.0f, 0.0f}, {60.0f, 40.0f});
  // The empty Sprites has no atlas, so the flag starts without a picture, and the component gets
  // the image through this pointer.
  opponent.flag = &AddImage(flag, {}, "", kInk);
  flag.SetActive(true);
  opponent.GameObject().SetActive(true);

  window.playerNickname = &player;
  window.opponentNickname = &opponent;
  // Unlike the nicknames, the emoji labels are left inactive here; the window holds the pointers
  // to them.
  window.playerEmoji = &AddLabel<Game::UI::Emoji>(object, "PlayerEmoji", {140.0f, 140.0f}, 96.0f, kAccent);
  window.opponentEmoji = &AddLabel<Game::UI::Emoji>(object, "OpponentEmoji", {140.0f, 140.0f}, 96.0f, kAccent);

  // The pool is active while the bonus object inside it stays off. The window is given only the
  // pool's transform, so the bonus object has to remain its child to be found.
  auto& pool = Child(object, "FloatingBonusPool");
  auto& cashObject = Child(pool, "FloatingBonusCash");
  Place(cashObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 70.0f});
  auto& cash = cashObject.AddComponent<Game::UI::FloatingBonusCash>();
  cash.canvasGroup = &cashObject.AddComponent<Engine::CanvasGroup>();
  auto& cashText = Child(cashObject, "Text");
  Engine::EnsureRectTransform(cashText).Stretch();
  cash.cashText = &AddText(cashText, "", 52.0f, kAccent);
  cashText.SetActive(true);
  pool.SetActive(true);
  window.floatingBonusPoolTransform = &pool.Transform();

  // A quick pop past full size, settling at it.
  window.emojiScaleAnimationCurve = Engine::AnimationCurve(std::vector<Engine::Keyframe>{
      {0.0f, 0.0f, 0.0f, 0.0f}, {0.15f, 1.2f, 0.0f, 0.0f}, {0.3f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  window.autoInitialize = true;
  object.SetActive(true);
}

// --- The boost bar and its refill button ---

// Where the bar sits: across the bottom of the screen, the refill button at its right end (the
// instant-boost gift flies its icon there).
constexpr Vector2 kBoostBarPosition{-60.0f, 140.0f};
// Centred 60 left of the middle and 640 wide, the bar runs from -380 to 260. The refill button,
// 130 wide around 380, starts at 315, which leaves a gap of 55.
constexpr Vector2 kBoostBarSize{640.0f, 64.0f};
// The gift window holds the same point measured from the screen's centre, so a change here needs
// one there too.
constexpr Vector2 kRefillPosition{380.0f, 140.0f};

void AddBoostRefil(SceneObject& windowObject, const Sprites& sprites) {
  // The component sits on the outer object and the visible parts in Content, so Content can be
  // switched off while the component's own object stays active.
  auto& listenerObject = Child(windowObject, "BoostRefil");
  Engine::EnsureRectTransform(listenerObject).Stretch();
  auto& refil = listenerObject.AddComponent<Game::UI::BoostRefilUI>();
  auto& content = Child(listenerObject, "Content");
  Place(content, {0.5f, 0.0f}, kRefillPosition, {130.0f, 130.0f});
  auto& button = AddButton(content, sprites, kShade);
  // The handler holds a Ref and not a plain reference, so a press after the component is gone
  // finds null and does nothing.
  Engine::Ref<Game::UI::BoostRefilUI> ref(&refil);
  button.onClick += [ref] {
    if (auto* alive = ref.Get()) alive->UseRefil();
  };
  auto& icon = Child(content, "Icon");
  Place(icon, {0.5f, 0.5f}, {0.0f, 8.0f}, {90.0f, 90.0f});
  refil.boostImg = &AddImage(icon, sprites, "Bolt", kAccent);
  icon.SetActive(true);
  auto& amount = Child(content, "Amount");
  // Anchor and pivot are both the bottom right corner, so the number stays 10 units in and 12 up
  // from the button's corner.
  Place(amount, {1.0f, 0.0f}, {-10.0f, 12.0f}, {70.0f, 50.0f}, {1.0f, 0.0f});
  refil.amount = &AddText(amount, "0", 40.0f, kInk);
  amount.SetActive(true);
  auto& effect = Child(content, "UsedEffect");
  refil.usedEffect = &effect.AddComponent<Engine::ParticleSystem>();
  effect.SetActive(true);
  content.SetActive(true);
  refil.content = &content;
  refil.emptyColor = Color{0.35f, 0.35f, 0.35f, 1.0f};
  listenerObject.SetActive(true);
}

void AddBoosterWindow(SceneObject& root, const Sprites& sprites) {
  auto& object = WindowObject(root, "BoosterWindow");
  auto& window = object.AddComponent<Game::UI::BoosterWindow>();

  // The part that shakes holds the track, the fill and the header.
  auto& content = SceneObject::Create("BoosterContent");
  content.SetActive(false);
  content.Transform().SetParent(&object.Transform(), false);
  Place(content, {0.5f, 0.0f}, kBoostBarPosition, kBoostBarSize);
  // Siblings are drawn in the order they are made: the track, the fill over it, then the header
  // icon on top.
  auto& track = Child(content, "Track");
  Engine::EnsureRectTransform(track).Stretch();
  AddImage(track, sprites, "Bar", kTrack, true);
  track.SetActive(true);
  auto& fillArea = Child(content, "FillArea");
  Engine::EnsureRectTransform(fillArea).Stretch();
  // The fill has a parent of its own that spans the whole bar, so a full slider covers the track
  // from end to end.
  auto& fill = Child(fillArea, "Fill");
  auto& fillRect = Engine::EnsureRectTransform(fill);
  fillRect.Stretch();
  window.fillImage = &AddImage(fill, sprites, "Bar", kInk, true);
  fill.SetActive(true);
  fillArea.SetActive(true);
  auto& slider = content.AddComponent<Engine::Slider>();
  // The slider only displays the boost, and the player must not be able to drag it.
  slider.SetInteractable(false);
  slider.fillRect = &fillRect;
  slider.direction = Engine::Slider::Direction::LeftToRight;
  window.slider = &slider;
  auto& header = Child(content, "Header");
  Place(header, {0.0f, 0.5f}, {-10.0f, 0.0f}, {110.0f, 110.0f});
  window.headerImg = &AddImage(header, sprites, "Bolt", kInk);
  header.SetActive(true);
  auto& particles = Child(content, "AboveLimitParticles");
  window.aboveLimitParticles = &particles.AddComponent<Engine::ParticleSystem>();
  particles.SetActive(true);
  content.SetActive(true);
  window.boosterContent = &content.Transform();

  window.boosterFullColor = kAccent;
  window.boosterEmptyColor = Color{0.45f, 0.32f, 0.05f, 1.0f};
  window.aboveLimit = kWarn;
  window.onColor = kInk;
  window.offColor = Color{0.55f, 0.55f, 0.55f, 1.0f};
  window.quakeStrength = 8.0f;
  window.quakeRandomness = 90.0f;
  window.quakeVibrato = 12;
  // Attached to the window and not to BoosterContent, so the refill button stays still while the
  // bar shakes.
  AddBoostRefil(object, sprites);
  window.autoInitialize = true;
  object.SetActive(true);
}

// --- The RPM dial ---

Engine::Image& AddSection(SceneObject& dial, const Sprites& sprites, const std::string& name, Color color) {
  auto& section = Child(dial, name);
  Engine::EnsureRectTransform(section).Stretch();
  auto& image = AddImage(section, sprites, "Ring", color);
  // Replaces the Simple type AddImage has just set; the fill settings below have an effect only on
  // a Filled image.
  image.type = Engine::Image::Type::Filled;
  // The needle sweeps 270 degrees from lower left (0 RPM) over the top to lower right (full RPM);
  // a section's fill runs from the full-RPM end back towards 0, so it starts at the bottom and
  // turns counter-clockwise, the first eighth being the gap under the dial.
  image.fillMethod = Engine::Image::FillMethod::Radial360;
  image.fillOrigin = static_cast<int>(Engine::Image::Origin360::Bottom);
  image.fillClockwise = false;
  section.SetActive(true);
  return image;
}

void AddSpeedometer(SceneObject& root, const Sprites& sprites) {
  auto& object = WindowObject(root, "Speedometer");
  auto& window = object.AddComponent<Game::UI::Speedometer>();
  auto& dial = Child(object, "Dial");
  // Scaled down and raised a little so that the dial and its speed and RPM lines sit between the
  // menu's upgrade cards and its bottom bar, which share the lower right corner before a fight.
  Place(dial, {1.0f, 0.0f}, {-170.0f, 430.0f}, {300.0f, 300.0f});
  // The 300 unit dial becomes 255 wide, with its right edge 42.5 from the screen's side. The RPM
  // line's lower edge is (235 + 30) * 0.85, about 225, below the dial's centre, which puts it
  // about 205 above the bottom of the screen.
  dial.Transform().SetLocalScale({0.85f, 0.85f, 1.0f});
  AddImage(dial, sprites, "Circle", kShade);
  // The green section lies under the red one, so only the shift window shows green.
  window.greenSection = &AddSection(dial, sprites, "GreenSection", kGo);
  window.redSection = &AddSection(dial, sprites, "RedSection", kWarn);
  // 45 of 360 degrees, half of the 90 degree gap under the dial. The whole scale takes another
  // 0.75, so a section reaching back to 0 RPM would need a fill of 0.875, and one ending at the
  // top 0.5.
  window.startSectionFillAmount = 0.125f;
  auto& needle = Child(dial, "Pointer");
  // The pivot is the middle of the needle's lower end, placed on the dial's centre, so it turns
  // about its base. Its 130 units stay inside the dial's radius of 150.
  Place(needle, {0.5f, 0.5f}, {0.0f, 0.0f}, {18.0f, 130.0f}, {0.5f, 0.0f});
  AddImage(needle, sprites, "Needle", kInk);
  needle.SetActive(true);
  window.pointer = &needle.Transform();
  // Angles count counter-clockwise from straight up: 135 is the lower left, 0 the top at half the
  // scale, and -135 the lower right. These ends must agree with the fill direction and the start
  // amount of the sections.
  window.minAngle = 135.0f;
  window.maxAngle = -135.0f;
  // Labels are children of the dial and shrink with it. Positions count from its centre, so -40 is
  // inside the circle while -190 and -235 lie below its radius of 150.
  auto addLabel = [&](const std::string& name, Vector2 position, float size) -> Engine::Text& {
    auto& label = Child(dial, name);
    Place(label, {0.5f, 0.5f}, position, {260.0f, 60.0f});
    auto& text = AddText(label, "", size, kInk);
    label.SetActive(true);
    return text;
  };
  window.gearText = &addLabel("Gear", {0.0f, -40.0f}, 64.0f);
  window.speedText = &addLabel("Speed", {0.0f, -190.0f}, 40.0f);
  window.rpmText = &addLabel("Rpm", {0.0f, -235.0f}, 30.0f);
  window.correctColor = kGo;
  window.correctHighlightColor = kInk;
  window.failColor = kWarn;
  window.failHighlightColor = kInk;
  dial.SetActive(true);
  window.autoInitialize = true;
  object.SetActive(true);
}

// --- The match overlay ---

void AddGameplayWindow(SceneObject& root, const Sprites& sprites) {
  auto& object = WindowObject(root, "GameplayWindow");
  auto& window = object.AddComponent<Game::UI::GameplayWindow>();
  auto& skip = Child(object, "SkipButton");
  // The position is that of the button's centre, so its right edge is 150 - 120 = 30 from the side
  // and its top 260 - 50 = 210 below the top.
  Place(skip, {1.0f, 1.0f}, {-150.0f, -260.0f}, {240.0f, 100.0f});
  auto& button = AddButton(skip, sprites, kShade);
  Engine::Ref<Game::UI::GameplayWindow> overlay(&window);
  button.onClick += [overlay] {
    if (auto* alive = overlay.Get()) alive->Skip();
  };
  auto& label = Child(skip, "Label");
  Engine::EnsureRectTransform(label).Stretch();
  // The caption covers the button but takes no presses, so a press on the words still lands on the
  // button's image.
  AddLocalizedText(label, "skip_button", 44.0f, kInk);
  label.SetActive(true);
  skip.SetActive(true);
  window.autoInitialize = true;
  object.SetActive(true);
}

// --- The start mini-game ---

void AddStartMiniGame(SceneObject& root, const Sprites& sprites) {
  auto& object = WindowObject(root, "StartMiniGameWindow");
  auto& indicatorObject = Child(object, "HalfCircleStartIndicator");
  Place(indicatorObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 220.0f});
  auto& visual = Child(indicatorObject, "Visual");
  Engine::EnsureRectTransform(visual).Stretch();
  AddImage(visual, sprites, "HalfCircle", kInk);
  auto& needle = Child(visual, "Needle");
  // Stands on the middle of the half circle's flat side and turns about its base; at 200 units it
  // stops 20 short of the 220 unit height.
  Place(needle, {0.5f, 0.0f}, {0.0f, 0.0f}, {28.0f, 200.0f}, {0.5f, 0.0f});
  AddImage(needle, sprites, "Needle", kInk);
  needle.SetActive(true);
  visual.SetActive(true);
  auto& indicator = indicatorObject.AddComponent<Game::Gameplay::HalfCircleStartIndicator>();
  indicator.rotator = &needle.Transform();
  indicatorObject.SetActive(true);

  auto& window = object.AddComponent<Game::UI::StartMiniGameWindow>();
  window.startIndicator = &indicator;
  // The window object is active from the start, but its mini-game mode begins as Off.
  window.mode = Game::UI::StartMiniGameWindow::MiniGameMode::Off;
  window.autoInitialize = true;
  object.SetActive(true);
}

// --- The message banner ---

void AddInfoMessage(SceneObject& root, const Sprites& sprites) {
  auto& object = WindowObject(root, "InfoMessage");
  // A plain node, not laid out by the canvas, so that it can slide by its local position.
  auto& content = SceneObject::Create("Content");
  content.SetActive(false);
  content.Transform().SetParent(&object.Transform(), false);
  // The banner rests 620 above the window's centre. With the fade-out offset of 260 added that
  // makes 880, and the panel's half height of 75 brings its upper edge to 955, just under the 960
  // of the reference screen's top.
  content.Transform().SetLocalPosition({0.0f, 620.0f, 0.0f});
  auto& panel = Child(content, "Panel");
  Engine::EnsureRectTransform(panel).SetSizeDelta({940.0f, 150.0f});
  AddImage(panel, sprites, "Panel", kShade, true);
  panel.SetActive(true);
  auto& label = Child(content, "Text");
  Engine::EnsureRectTransform(label).SetSizeDelta({900.0f, 130.0f});
  auto& text = AddText(label, "", 46.0f, kInk);
  // Overrides the overflow set by AddText, so a long message breaks into lines within 900 units,
  // 20 short of the panel's edge on each side.
  text.Settings().horizontalOverflow = Engine::HorizontalWrapMode::Wrap;
  label.SetActive(true);
  content.SetActive(true);

  auto& window = object.AddComponent<Game::UI::InfoMessage>();
  window.text = &text;
  window.content = &content.Transform();
  window.fadeOutPosOffset = {0.0f, 260.0f, 0.0f};
  window.autoInitialize = true;
  object.SetActive(true);
}

// --- The player's emoji picker ---

Engine::Button& AddEmojiButton(SceneObject& parent, const Sprites& sprites, const std::string& name, Vector2 position,
                               const char* emoji) {
  // Does the work of AddButton with a round, unsliced background. The button hangs from the
  // parent's bottom centre by its own lower edge and is returned already active.
  auto& object = Child(parent, name);
  Place(object, {0.5f, 0.0f}, position, {130.0f, 130.0f}, {0.5f, 0.0f});
  auto& image = AddImage(object, sprites, "Circle", kShade);
  image.raycastTarget = true;
  auto& button = object.AddComponent<Engine::Button>();
  button.targetGraphic = &image;
  auto& label = Child(object, "Text");
  Engine::EnsureRectTransform(label).Stretch();
  AddText(label, emoji, 78.0f, kAccent);
  label.SetActive(true);
  object.SetActive(true);
  return button;
}

void AddEmojiWindow(SceneObject& root, const Sprites& sprites) {
  auto& object = WindowObject(root, "EmojiWindow");
  auto& window = object.AddComponent<Game::Level::EmojiWindow>();
  Engine::Ref<Game::Level::EmojiWindow> picker(&window);

  auto& list = Child(object, "EmojiList");
  // The height is six rows of 140, so it has to change with the number of entries in
  // kPlayerEmojis. Buttons are 130 high, which leaves gaps of 10; the sixth one runs from 700 to
  // 830. The pivot is the lower left corner, so the slide positions below refer to that corner.
  Place(list, {0.0f, 0.0f}, {0.0f, 0.0f}, {150.0f, 6.0f * 140.0f}, {0.0f, 0.0f});
  for (std::size_t i = 0; i < kPlayerEmojis.size(); ++i) {
    // Copied into a string that the handler captures by value, so each button sends its own emoji.
    const std::string emoji = kPlayerEmojis[i];
    auto& button = AddEmojiButton(list, sprites, "Emoji" + std::to_string(i), {0.0f, static_cast<float>(i) * 140.0f},
                                  kPlayerEmojis[i]);
    button.onClick += [picker, emoji] {
      if (auto* alive = picker.Get()) alive->ShowEmoji(emoji);
    };
  }
  list.SetActive(true);
  auto& show = AddEmojiButton(object, sprites, "ShowButton", {0.0f, 0.0f}, kPlayerEmojis[0]);
  // AddEmojiButton has anchored it to the bottom centre; this second placement moves it to the
  // lower left corner of the screen, centred at {100, 300}.
  Place(show.GameObject(), {0.0f, 0.0f}, {100.0f, 300.0f}, {130.0f, 130.0f});
  show.onClick += [picker] {
    if (auto* alive = picker.Get()) alive->ShowEmojiList();
  };
  // A child of the list, so it slides along with it, 20 units below the first emoji. With the list
  // open it covers 40 to 170 across and 270 to 400 up, overlapping the show button at 35 to 165
  // and 235 to 365.
  auto& hide = AddEmojiButton(list, sprites, "HideButton", {0.0f, -150.0f}, "\u2716");
  hide.onClick += [picker] {
    if (auto* alive = picker.Get()) alive->HideEmojiList();
  };

  window.emojiList = list.GetComponent<Engine::RectTransform>();
  window.showButton = &show.GameObject();
  // Off the left edge when closed, beside the edge when open.
  window.startPos = {-200.0f, 420.0f};
  // The list is 150 wide: closed it covers -200 to -50, wholly off the screen, and open 30 to 180.
  // Both heights are equal, so it moves only sideways.
  window.endPos = {30.0f, 420.0f};
  // Puts the list at its closed position at once; otherwise it would appear at the corner where
  // Place left it.
  list.GetComponent<Engine::RectTransform>()->SetAnchoredPosition(window.startPos);
  window.listToggleDuration = 0.5f;
  window.autoInitialize = true;
  object.SetActive(true);
}

}  // namespace

void AddHud(Engine::SceneObject& canvasRoot) {
  // Without an atlas each lookup gives null, and the windows are still built, only without
  // sprites.
  Sprites sprites{Engine::SpriteAtlas::Load(kSpriteSheet)};
  AddGameplayWindow(canvasRoot, sprites);
  AddDynamicObjects(canvasRoot);
  AddBoosterWindow(canvasRoot, sprites);
  AddSpeedometer(canvasRoot, sprites);
  AddStartMiniGame(canvasRoot, sprites);
  AddEmojiWindow(canvasRoot, sprites);
  AddInfoMessage(canvasRoot, sprites);
  // Last: the gift covers everything below it while it is shown.
  AddGiftWindow(canvasRoot);
}

}  // namespace Game::Content

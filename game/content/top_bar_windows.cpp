/*
 * Builds the bottom navigation bar and the top bar, with its counters, nickname field and settings
 * list, from the UI kit's parts. Each builder adds the window's component, creates the controls,
 * stores pointers to them in the component and activates the window's root last, when those fields
 * are filled. Clicks travel from a button through OnClick to a method of the window component, or
 * of TopBarSettings for the settings. The layout constants are tied to one another, so a change to
 * one size can move or crowd its neighbours.
 */
#include "game/content/top_bar_windows.h"

#include <memory>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/ui_kit.h"
#include "game/screens/top_bar/bottom_view.h"
#include "game/screens/top_bar/setting_button.h"
#include "game/screens/top_bar/sound_button.h"
#include "game/screens/top_bar/top_bar_settings.h"
#include "game/screens/top_bar/top_bar_window.h"

namespace Game::Content {

namespace {

using Engine::SceneObject;
using Engine::Vector2;
using Game::Screens::BottomView;
using Game::Screens::TopBarSettings;

// In reference pixels from the screen's top: the counters and the settings switch share one row.
constexpr float kTopMargin = 40.0f;
// Also places the nickname row: 40 + 110 + 10 puts its top 160 pixels down.
constexpr float kCounterHeight = 110.0f;
constexpr float kSettingsSize = 130.0f;
constexpr float kSwitchSize = 120.0f;
constexpr float kSwitchSpacing = 20.0f;
// The nickname on a row of its own under the counters, clear of the stage row below it.
constexpr float kNicknameTop = kTopMargin + kCounterHeight + 10.0f;
// As wide as the two counters together: it starts at 30 and ends at 660, where the gems pill ends
// (400 + 260). With its top at 160 the row ends at 244.
constexpr Vector2 kNicknameSize{630.0f, 84.0f};
// Long enough for a name, short enough for the ladder's and the bracket's cards.
constexpr int kNicknameLimit = 16;
// The bottom bar, its three buttons side by side.
constexpr float kBottomHeight = 200.0f;
constexpr Vector2 kNavButtonSize{320.0f, 160.0f};
// Measured from centre to centre, so it must stay above the button width: 350 - 320 leaves a gap
// of 30.
constexpr float kNavSpacing = 350.0f;

// Runs the action on the target at each click. The handler keeps copies of the Ref and the action,
// not the target reference, and does nothing once the Ref no longer resolves, so a button may
// outlive its target.
template <typename Target, typename Action>
void OnClick(Engine::Button& button, Target& target, Action action) {
  Engine::Ref<Target> ref(&target);
  button.onClick += [ref, action] {
    if (auto* alive = ref.Get()) action(*alive);
  };
}

// A dark pill holding a count with its inline currency sprite ("{0}<sprite=N>").
Engine::Text& AddCounter(const UiKit& kit, SceneObject& parent, const std::string& name, float x, float width,
                         const std::shared_ptr<const Engine::TextSpriteAsset>& sprites) {
  auto& pill = kit.Inset(parent, name, UiBox::At({0.0f, 1.0f}, {x, -kTopMargin}, {width, kCounterHeight}, {0.0f, 1.0f}),
                         Palette::kBackdrop);
  LabelStyle style;
  style.size = 56.0f;
  style.bold = true;
  style.wrap = false;
  auto& text = kit.PlainLabel(pill.GameObject(), "Amount", UiBox::Fill(12.0f), "0", style);
  // The currency picture is a tag inside the string, so rich text must be on for it to be drawn
  // instead of spelled out.
  text.Settings().richText = true;
  text.spriteAsset = sprites;
  return text;
}

// One switch of the list: what it governs as the button's icon, its state as a badge in the corner.
Game::Screens::SettingButton& AddSwitch(const UiKit& kit, SceneObject& list, const std::string& name, int index,
                                        std::string_view icon) {
  // Measured down from the list's top edge. Switches 0, 1 and 2 start at -20, -160 and -300; the
  // last ends at -420, which leaves one spacing of 20 in a list 440 high.
  const float y = -kSwitchSpacing - static_cast<float>(index) * (kSwitchSize + kSwitchSpacing);
  auto control = kit.Button(list, name, UiBox::At({0.5f, 1.0f}, {0.0f, y}, {kSwitchSize, kSwitchSize}, {0.5f, 1.0f}),
                            ButtonStyle::Round, "", icon);
  auto& badge = kit.Icon(*control.object, "State", UiSprite::kCheck,
                         UiBox::At({1.0f, 0.0f}, {8.0f, -8.0f}, {50.0f, 50.0f}, {1.0f, 0.0f}), Palette::kTitle);
  // Keeps the badge from being a click target, as it overlaps the corner of the button.
  badge.raycastTarget = false;
  auto& setting = control.object->AddComponent<Game::Screens::SettingButton>();
  setting.onIcon = kit.Sprite(UiSprite::kCheck);
  setting.offIcon = kit.Sprite(UiSprite::kClose);
  setting.iconImage = &badge;
  return setting;
}

// The player's nickname, edited in place: a click focuses it, typed text goes in at the caret, and
// the edit ends with enter or a click elsewhere. Shown as typed, markup included.
Engine::InputField& AddNickname(const UiKit& kit, SceneObject& bar) {
  auto& face = kit.Inset(bar, "Nickname", UiBox::At({0.0f, 1.0f}, {30.0f, -kNicknameTop}, kNicknameSize, {0.0f, 1.0f}),
                         Palette::kBackdrop);
  // The face takes the click that focuses the field.
  face.raycastTarget = true;
  auto& object = face.GameObject();
  // Switched off while it is put together, so that the input field first becomes active with its
  // text, placeholder and limit already set.
  object.SetActive(false);
  auto& pencil = kit.Icon(object, "Edit", UiSprite::kEdit, UiBox::At({1.0f, 0.5f}, {-46.0f, 0.0f}, {52.0f, 52.0f}, {0.5f, 0.5f}),
                          Palette::kTextMuted);
  pencil.raycastTarget = false;
  // Stretched over the face, then narrowed by 112 and moved 18 to the left to clear the pencil. On
  // the 630 wide face the text runs from 38 to 556, and the pencil starts at 558.
  const UiBox textBox{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-18.0f, 0.0f}, {-112.0f, -12.0f}};
  LabelStyle style = LabelStyle::Of(46.0f);
  style.alignment = Engine::TextAnchor::MiddleLeft;
  style.wrap = false;
  auto& text = kit.PlainLabel(object, "Text", textBox, "", style);
  text.raycastTarget = false;
  // Copied after the alignment and wrapping are set and given the same box, so the hint stands
  // exactly where the typed text will.
  LabelStyle hint = style;
  hint.color = Palette::kTextMuted;
  auto& placeholder = kit.Label(object, "Placeholder", textBox, "player", hint);
  placeholder.raycastTarget = false;
  auto& field = object.AddComponent<Engine::InputField>();
  field.textComponent = &text;
  field.placeholder = &placeholder;
  field.characterLimit = kNicknameLimit;
  field.caretColor = Palette::kText;
  field.caretWidth = 3.0f;
  field.selectionColor = Engine::Color(Palette::kSecondaryButton.r, Palette::kSecondaryButton.g, Palette::kSecondaryButton.b, 0.6f);
  object.SetActive(true);
  return field;
}

// Adds the settings switch and its folding list. TopBarSettings sits on their common parent and
// receives the clicks of the switch and of the three list buttons.
void AddSettings(const UiKit& kit, SceneObject& bar) {
  // Ten pixels higher than the counters because it is 20 taller: it spans 30 to 160 and they span
  // 40 to 150, so both are centred on 95.
  auto& object = UiKit::Node(bar, "Settings",
                             UiBox::At({1.0f, 1.0f}, {-30.0f, -kTopMargin + 10.0f}, {kSettingsSize, kSettingsSize}, {1.0f, 1.0f}));
  object.SetActive(false);
  object.AddComponent<Engine::CanvasGroup>();
  auto& settings = object.AddComponent<TopBarSettings>();
  // A fixed size: the kit sizes a button's icon from its box.
  auto toggle = kit.Button(object, "SettingsButton", UiBox::Centered({0.0f, 0.0f}, {kSettingsSize, kSettingsSize}),
                           ButtonStyle::Round, "", UiSprite::kSettings);
  OnClick(*toggle.button, settings, [](TopBarSettings& list) { list.ToggleList(true); });

  // Hangs under the switch and folds up into it.
  constexpr float kListHeight = 3.0f * (kSwitchSize + kSwitchSpacing) + kSwitchSpacing;
  // Anchored to the parent's lower edge with its pivot on its own top edge, so a change of height
  // moves only the bottom. The height counts three switches; a fourth needs that factor raised
  // too.
  auto& list = UiKit::Node(object, "List",
                           UiBox::At({0.5f, 0.0f}, {0.0f, -16.0f}, {kSwitchSize + 30.0f, kListHeight}, {0.5f, 1.0f}));
  kit.Inset(list, "Back", UiBox::Fill(), Palette::kBackdrop);
  settings.list = list.GetComponent<Engine::RectTransform>();
  settings.audioButton = &AddSwitch(kit, list, "SoundSwitch", 0, UiSprite::kSoundOn);
  settings.vibrationsButton = &AddSwitch(kit, list, "VibrationSwitch", 1, UiSprite::kVibration);
  settings.hqButton = &AddSwitch(kit, list, "QualitySwitch", 2, UiSprite::kBolt);
  // AddSwitch returns the SettingButton, so the Button is looked up again; this relies on both
  // being on the same object.
  OnClick(*settings.audioButton->GetComponent<Engine::Button>(), settings, [](TopBarSettings& s) { s.ToggleSound(); });
  OnClick(*settings.vibrationsButton->GetComponent<Engine::Button>(), settings,
          [](TopBarSettings& s) { s.ToggleVibrations(); });
  OnClick(*settings.hqButton->GetComponent<Engine::Button>(), settings, [](TopBarSettings& s) { s.ToggleQuality(); });
  object.SetActive(true);
}

// Both counters share one currency sprite asset, fetched once. The nickname and the settings each
// switch themselves on when they are complete, before the window's root is activated.
void AddTopBar(const UiKit& kit, SceneObject& canvasRoot) {
  auto& root = kit.WindowRoot(canvasRoot, "TopBarWindow", false);
  auto& window = root.AddComponent<Game::Screens::TopBarWindow>();
  const auto currencies = kit.CurrencySprites();
  window.cashText = &AddCounter(kit, root, "Cash", 30.0f, 340.0f, currencies);
  window.gemsText = &AddCounter(kit, root, "Gems", 400.0f, 260.0f, currencies);
  window.nicknameField = &AddNickname(kit, root);
  AddSettings(kit, root);
  window.autoInitialize = true;
  root.SetActive(true);
}

// The slot counts from the middle of the bar: -1, 0 and 1 give centres at -350, 0 and 350. A
// button 160 high leaves 20 above and below in the 200 high bar.
Engine::Button& AddNavButton(const UiKit& kit, SceneObject& bar, const char* name, int slot, std::string_view key,
                             std::string_view icon) {
  auto control = kit.Button(bar, name, UiBox::Centered({static_cast<float>(slot) * kNavSpacing, 0.0f}, kNavButtonSize),
                            ButtonStyle::Secondary, key, icon);
  return *control.button;
}

void AddBottomBar(const UiKit& kit, SceneObject& canvasRoot) {
  auto& root = kit.WindowRoot(canvasRoot, "BottomView", false);
  auto& view = root.AddComponent<BottomView>();
  // As wide as the window and fixed to its lower edge; only the height is given. The canvas group
  // is on this node, so it covers the backing and all three buttons.
  auto& bar = UiKit::Node(root, "Bar", UiBox{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, kBottomHeight}});
  view.cGroup = &bar.AddComponent<Engine::CanvasGroup>();
  kit.Inset(bar, "Back", UiBox::Fill(), Palette::kPanel);

  auto& garage = AddNavButton(kit, bar, "GarageButton", -1, "garage_title", UiSprite::kGarage);
  // Opening the car selection takes the whole screen, bar included.
  garage.GameObject().AddComponent<Game::Screens::SelectCarButton>();
  OnClick(garage, view, [](BottomView& shown) { shown.GarageClicked(); });
  auto& home = AddNavButton(kit, bar, "HomeButton", 0, "", UiSprite::kPlay);
  home.GameObject().AddComponent<Game::Screens::SoundButton>();
  OnClick(home, view, [](BottomView& shown) { shown.PlayClicked(); });
  auto& shop = AddNavButton(kit, bar, "ShopButton", 1, "shop", UiSprite::kShop);
  shop.GameObject().AddComponent<Game::Screens::SoundButton>();
  OnClick(shop, view, [](BottomView& shown) { shown.ShopClicked(); });
  // The view gets the same buttons whose clicks it handles, before it is activated below.
  view.garage = &garage;
  view.play = &home;
  view.shop = &shop;
  view.autoInitialize = true;
  root.SetActive(true);
}

}  // namespace

// The kit lives only for this call; the click handlers made here hold no reference to it.
void AddTopBarWindows(Engine::SceneObject& canvasRoot) {
  const UiKit kit;
  AddBottomBar(kit, canvasRoot);
  AddTopBar(kit, canvasRoot);
}

}  // namespace Game::Content

/*
 * Fills the shop with its items and builds four windows under the canvas root: shop, special
 * offer, tutorial hints and developer panel. Each window function adds the window's component,
 * builds the content, stores pointers to it in the component's fields and switches the object on
 * at the end. The shop's rows are inactive patterns to be cloned, whereas the offer tiles and the
 * developer panel's buttons are built in full here. The developer panel's choices come from the
 * scene's levels and shop unless the caller supplies them, so those must exist first.
 */
#include "game/content/shop_windows.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/ui_kit.h"
#include "engine/scene/scene_functions.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/configs_container.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/level/level_config.h"
#include "game/duel/level/special_level_config.h"
#include "game/duel/map/map_config.h"
#include "game/screens/debug/debug_window.h"
#include "game/screens/hints/tutorial_window.h"
#include "game/screens/shop/shop_items.h"
#include "game/screens/shop/shop_window.h"
#include "game/screens/shop/special_offer_window.h"

namespace Game::Content {

namespace {

using Engine::SceneObject;
using Game::Shop::BuyItem;
using Game::Shop::CurrencyPack;

// The offer window gets this many tiles, and each offer in AddShopItems holds three items to
// match. Change the two together, along with the width of the tile grid.
constexpr int kOfferTiles = 3;
constexpr float kOfferRowHeight = 230.0f;
constexpr float kPackRowHeight = 170.0f;
// A float here, but it is cast to a whole number when it is handed to the window.
constexpr float kDebugCash = 10000.0f;
// The developer panel: its width, its margins, its action buttons and its map and car choices.
constexpr float kDebugWidth = 1000.0f;
// Both kinds of grid fill this width exactly: two action cells of 450 with one gap of 20, or four
// choice cells of 215 with three gaps of 20. Inside a panel 1000 wide this leaves 40 on each side.
constexpr float kGridWidth = 920.0f;
constexpr float kDebugTop = 180.0f;
constexpr float kDebugBottom = 50.0f;
// Added below each section, including the last one shown.
constexpr float kSectionGap = 36.0f;
constexpr float kHeadingHeight = 80.0f;
constexpr Engine::Vector2 kActionCell{450.0f, 140.0f};
// GridHeight divides by this and the section grids are built with it, so the computed panel height
// follows a change here. The cell width must then be changed too, to keep the row within the
// grid's width.
constexpr int kChoiceColumns = 4;
constexpr Engine::Vector2 kChoiceCell{215.0f, 110.0f};
constexpr Engine::Vector2 kChoiceSpacing{20.0f, 20.0f};

using MapConfig = Game::Gameplay::Level::Maps::MapConfig;

// Takes any callable that accepts the window by reference. The window is looked up through the Ref
// at each press, so a press after it is destroyed is ignored.
template <typename Window, typename Action>
void OnClick(const UiButton& button, Window& window, Action action) {
  Engine::Ref<Window> ref(&window);
  button.button->onClick += [ref, action] {
    if (auto* alive = ref.Get()) action(*alive);
  };
}

std::shared_ptr<CurrencyPack> Pack(CurrencyPack::CurrencyType type, int amount) {
  auto pack = std::make_shared<CurrencyPack>();
  pack->type = type;
  pack->defaultValue = amount;
  // Anything that is not gems gets the coin, so a new currency would need its own branch here.
  pack->icon = std::string(type == CurrencyPack::CurrencyType::Gems ? UiSprite::kGem : UiSprite::kCoin);
  return pack;
}
std::shared_ptr<CurrencyPack> Cash(int amount) { return Pack(CurrencyPack::CurrencyType::Cash, amount); }
std::shared_ptr<CurrencyPack> Gems(int amount) { return Pack(CurrencyPack::CurrencyType::Gems, amount); }

// The fallback is a complete item of its own, built by the caller and then owned by this bonus. In
// Boosts(3, Tier::Tier1, Cash(5)), a pack of 5 cash travels inside a bonus of 3.
std::shared_ptr<Game::Shop::SpecialBonus> Boosts(int amount, Game::Shop::SpecialBonus::Tier tier,
                                                 std::shared_ptr<BuyItem> fallback) {
  auto bonus = std::make_shared<Game::Shop::SpecialBonus>();
  bonus->_amount = amount;
  bonus->tier = tier;
  bonus->icon = std::string(UiSprite::kBolt);
  bonus->fallbackItem = std::move(fallback);
  return bonus;
}

// The tier list and the fallback are taken by value and moved in, so the pack owns them and the
// caller's temporaries cost no second copy.
std::shared_ptr<Game::Shop::CarPack> Car(const char* name, std::vector<std::int32_t> tiers,
                                         std::shared_ptr<BuyItem> fallback) {
  auto pack = std::make_shared<Game::Shop::CarPack>();
  pack->name = name;
  pack->carTiers = std::move(tiers);
  pack->fallbackItem = std::move(fallback);
  return pack;
}

std::shared_ptr<Game::Shop::SpecialSkinPack> Skin(const char* name, std::shared_ptr<BuyItem> fallback) {
  auto pack = std::make_shared<Game::Shop::SpecialSkinPack>();
  pack->name = name;
  pack->fallbackItem = std::move(fallback);
  return pack;
}

// The items keep the order in which they are written.
std::shared_ptr<Game::Shop::SpecialOffer> Offer(std::vector<std::shared_ptr<BuyItem>> items) {
  auto offer = std::make_shared<Game::Shop::SpecialOffer>();
  offer->items = std::move(items);
  return offer;
}

// A row the shop's pools clone: its face, and the button at its right.
SceneObject& RowBase(const UiKit& kit, SceneObject& list, const char* name, float height, Engine::Color fill,
                     Engine::Image*& face) {
  // The face is made first, so that whatever the row adds later is drawn on top of it.
  auto& row = UiKit::ListItem(list, name, height);
  face = &kit.Inset(row, "Face", UiBox::Fill(), fill);
  return row;
}

void AddOfferRow(const UiKit& kit, SceneObject& list) {
  Engine::Image* face = nullptr;
  auto& row = RowBase(kit, list, "OfferRow", kOfferRowHeight, Palette::kSecondaryButton, face);
  // Switched off before its component is added, and not switched on again here: the row is a
  // pattern for clones and must not show up in the list itself.
  row.SetActive(false);
  auto& item = row.AddComponent<Game::Shop::ShopWindowOfferItem>();
  item.bgImg = face;
  item.iconImg = &kit.Icon(row, "Icon", UiSprite::kGift, UiBox::At({0.0f, 0.5f}, {40.0f, 0.0f}, {150.0f, 150.0f}, {0.0f, 0.5f}),
                           Palette::kCoinGold);
  // In a row 900 wide, the icon spans 40 to 190, this title 200 to 620 and the button 630 to 870.
  // Widening any of them makes neighbours overlap.
  kit.Label(row, "Title", UiBox::At({0.0f, 1.0f}, {410.0f, -70.0f}, {420.0f, 100.0f}, {0.5f, 0.5f}), "special_offer",
            LabelStyle::Of(60.0f, Palette::kText, true));
  auto ends = LabelStyle::Of(40.0f, Palette::kText);
  // Caption and clock share one line, each in a box 200 wide, so neither may wrap.
  ends.wrap = false;
  kit.Label(row, "EndsIn", UiBox::At({0.0f, 0.0f}, {300.0f, 65.0f}, {200.0f, 80.0f}, {0.5f, 0.5f}), "offer_ends_in", ends);
  // A copy of the caption's style, so the clock inherits its size and its lack of wrapping.
  auto time = ends;
  time.bold = true;
  time.color = Palette::kTitle;
  // The zeros are a placeholder; the item is handed the label so that it can write the remaining
  // time.
  item.leftTimeText = &kit.PlainLabel(row, "LeftTime", UiBox::At({0.0f, 0.0f}, {510.0f, 65.0f}, {200.0f, 80.0f}, {0.5f, 0.5f}),
                                      "00:00:00", time);
  item.button = kit.Button(row, "OpenButton", UiBox::At({1.0f, 0.5f}, {-30.0f, 0.0f}, {240.0f, 140.0f}, {1.0f, 0.5f}),
                           ButtonStyle::Primary, "open").button;
}

void AddCurrencyRow(const UiKit& kit, SceneObject& list) {
  Engine::Image* face = nullptr;
  auto& row = RowBase(kit, list, "CurrencyRow", kPackRowHeight, Palette::kPanelInset, face);
  // Inactive for the same reason as the offer row: it serves as a pattern.
  row.SetActive(false);
  auto& item = row.AddComponent<Game::Shop::ShopWindowCurrencyItem>();
  // One background per currency, each with its own icon; the row shows the one of its pack.
  auto& cashBg = kit.Inset(row, "CashBg", UiBox::Fill(), Palette::kPanelInset);
  kit.Icon(cashBg.GameObject(), "Coin", UiSprite::kCoin, UiBox::At({0.0f, 0.5f}, {40.0f, 0.0f}, {120.0f, 120.0f}, {0.0f, 0.5f}),
           Palette::kCoinGold);
  auto& gemsBg = kit.Inset(row, "GemsBg", UiBox::Fill(), Palette::kPanelInset);
  kit.Icon(gemsBg.GameObject(), "Gem", UiSprite::kGem, UiBox::At({0.0f, 0.5f}, {40.0f, 0.0f}, {120.0f, 120.0f}, {0.0f, 0.5f}),
           Palette::kGemBlue);
  item.cashBg = &cashBg;
  // The field called gameBg takes the gems background.
  item.gameBg = &gemsBg;
  item.cashColor = Palette::kCoinGold;
  item.gemsColor = Palette::kGemBlue;
  auto value = LabelStyle::Of(64.0f, Palette::kText, true);
  // The value sits 52 below the top and the currency's name 42 above the bottom. In a row 170
  // high, their boxes of 85 and 65 come within one unit of touching, so a larger font needs a
  // taller row.
  item.valueText = &kit.PlainLabel(row, "Value", UiBox::At({0.0f, 1.0f}, {380.0f, -52.0f}, {380.0f, 85.0f}, {0.5f, 0.5f}),
                                   "0", value);
  auto name = LabelStyle::Of(44.0f, Palette::kTextMuted);
  item.currencyNameText = &kit.PlainLabel(
      row, "Currency", UiBox::At({0.0f, 0.0f}, {380.0f, 42.0f}, {380.0f, 65.0f}, {0.5f, 0.5f}), "", name);
  // The button is handed to the item without a click action, because what it buys depends on the
  // pack each clone shows.
  item.button = kit.Button(row, "GetButton", UiBox::At({1.0f, 0.5f}, {-30.0f, 0.0f}, {280.0f, 130.0f}, {1.0f, 0.5f}),
                           ButtonStyle::Primary, "get_button").button;
}

void AddBonusRow(const UiKit& kit, SceneObject& list) {
  Engine::Image* face = nullptr;
  auto& row = RowBase(kit, list, "BonusRow", kPackRowHeight, Palette::kPanelInset, face);
  // Another pattern row, kept off like the two before it.
  row.SetActive(false);
  auto& item = row.AddComponent<Game::Shop::ShopWindowBonusItem>();
  item.bgImg = face;
  item.iconImg = &kit.Icon(row, "Icon", UiSprite::kBolt, UiBox::At({0.0f, 0.5f}, {40.0f, 0.0f}, {120.0f, 120.0f}, {0.0f, 0.5f}),
                           Palette::kCoinGold);
  auto name = LabelStyle::Of(54.0f, Palette::kText, true);
  // Centred on the row's full height, since a bonus has one line of text where a currency pack has
  // two.
  item.rewardName = &kit.PlainLabel(row, "Reward", UiBox::At({0.0f, 0.5f}, {380.0f, 0.0f}, {380.0f, 140.0f}, {0.5f, 0.5f}),
                                    "", name);
  item.button = kit.Button(row, "VideoButton", UiBox::At({1.0f, 0.5f}, {-30.0f, 0.0f}, {280.0f, 130.0f}, {1.0f, 0.5f}),
                           ButtonStyle::Secondary, "", UiSprite::kVideo).button;
}

// The close button is wired here, while the buttons in the rows are left to their items.
void AddShopWindow(const UiKit& kit, SceneObject& root) {
  auto& object = kit.WindowRoot(root, "ShopWindow");
  auto& window = object.AddComponent<Game::Shop::ShopWindow>();
  auto& panel = kit.Panel(object, "Panel", UiBox::Centered({0.0f, -60.0f}, {960.0f, 1480.0f}));
  kit.Title(panel, "shop", 140.0f, 150.0f);
  auto close = kit.Button(panel, "CloseButton", UiBox::At({1.0f, 1.0f}, {-24.0f, -24.0f}, {110.0f, 110.0f}, {1.0f, 1.0f}),
                          ButtonStyle::Close, "", UiSprite::kClose);
  OnClick(close, window, [](Game::Shop::ShopWindow& shop) { shop.Close(); });

  // Pinned to the panel's top edge and stretched with it: the list starts 170 below the top, under
  // the title, and ends 30 above the bottom, with 30 free on each side. In this panel that makes
  // it 900 wide and 1280 high.
  auto& list = kit.List(panel, "Content", UiBox{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -170.0f}, {-60.0f, -200.0f}}, 18.0f);
  AddOfferRow(kit, list);
  AddCurrencyRow(kit, list);
  AddBonusRow(kit, list);
  // The window is given the list and not the single rows, so the pattern rows have to stay
  // children of this object.
  window.content = &list.Transform();

  auto notice = LabelStyle::Of(56.0f, Palette::kTextMuted, true);
  // The two notices share the middle of the panel and both start hidden, so showing one means
  // hiding the other.
  window.noInternetText = &kit.Label(panel, "NoInternet", UiBox::Row(0.5f, 0.0f, 200.0f, 80.0f), "no_internet", notice).GameObject();
  window.noInternetText->SetActive(false);
  window.loadingObject = &kit.Label(panel, "Loading", UiBox::Row(0.5f, 0.0f, 160.0f, 80.0f), "loading", notice).GameObject();
  window.loadingObject->SetActive(false);
  // The flag goes in before activation, as the window may read it as soon as it starts.
  window.autoInitialize = true;
  object.SetActive(true);
}

// Laid out from the top: title, caption, clock, the tiles around the middle, and one strip at the
// bottom that the take button and the two notices share.
void AddSpecialOfferWindow(const UiKit& kit, SceneObject& root) {
  auto& object = kit.WindowRoot(root, "SpecialOfferWindow");
  auto& window = object.AddComponent<Game::Shop::SpecialOfferWindow>();
  auto& panel = kit.Panel(object, "Panel", UiBox::Centered({0.0f, 0.0f}, {960.0f, 1200.0f}));
  kit.Title(panel, "special_offer", 140.0f, 150.0f);
  auto close = kit.Button(panel, "CloseButton", UiBox::At({1.0f, 1.0f}, {-24.0f, -24.0f}, {110.0f, 110.0f}, {1.0f, 1.0f}),
                          ButtonStyle::Close, "", UiSprite::kClose);
  OnClick(close, window, [](Game::Shop::SpecialOfferWindow& offer) { offer.Close(); });

  auto ends = LabelStyle::Of(48.0f, Palette::kTextMuted);
  kit.Label(panel, "EndsIn", UiBox::Row(1.0f, -200.0f, 80.0f, 80.0f), "offer_ends_in", ends);
  window.timeLeftText = &kit.PlainLabel(panel, "TimeLeft", UiBox::Row(1.0f, -295.0f, 90.0f, 80.0f), "00:00:00",
                                        LabelStyle::Of(64.0f, Palette::kTitle, true));

  // Three cells of 270 with two gaps of 30 add up to the grid's width of 870, so the tiles stay in
  // one row.
  auto& grid = kit.Grid(panel, "Tiles", UiBox::At({0.5f, 0.5f}, {0.0f, 20.0f}, {870.0f, 380.0f}), kOfferTiles,
                        {270.0f, 360.0f}, {30.0f, 0.0f});
  for (int i = 0; i < kOfferTiles; ++i) {
    auto& slot = kit.Inset(grid, "Tile" + std::to_string(i), UiBox::Centered({0.0f, 0.0f}, {270.0f, 360.0f}));
    // Each tile's component sits on the slot itself and points to the picture and text inside it.
    auto& tile = slot.GameObject().AddComponent<Game::Shop::SpecialOfferWindowTile>();
    tile.image = &kit.Icon(slot.GameObject(), "Image", UiSprite::kGift, UiBox::At({0.5f, 1.0f}, {0.0f, -30.0f}, {190.0f, 190.0f}, {0.5f, 1.0f}),
                           Palette::kText);
    tile.text = &kit.PlainLabel(slot.GameObject(), "Text", UiBox::Row(0.0f, 70.0f, 100.0f, 16.0f), "",
                                LabelStyle::Of(56.0f, Palette::kText, true));
    // Tiles are stored in the order they are built, so a tile's index matches the number in its
    // object's name.
    window.tiles.emplace_back(&tile);
  }

  // The button has a parent of its own so that the whole strip can be hidden at once. It stands in
  // the same place as the two notices below, and all three start off.
  auto& footer = UiKit::Node(panel, "Footer", UiBox::Row(0.0f, 140.0f, 200.0f));
  auto take = kit.Button(footer, "TakeButton", UiBox::Centered({0.0f, 0.0f}, {620.0f, 170.0f}), ButtonStyle::Primary,
                         "take_offer");
  // Handed over without a click action, unlike the close button above.
  window.takeButton = take.button;
  footer.SetActive(false);
  window.footer = &footer;
  auto notice = LabelStyle::Of(52.0f, Palette::kTextMuted, true);
  window.noInternetText = &kit.Label(panel, "NoInternet", UiBox::Row(0.0f, 140.0f, 160.0f, 80.0f), "no_internet", notice).GameObject();
  window.noInternetText->SetActive(false);
  window.loadingObject = &kit.Label(panel, "Loading", UiBox::Row(0.0f, 140.0f, 160.0f, 80.0f), "loading", notice).GameObject();
  window.loadingObject->SetActive(false);
  window.autoInitialize = true;
  object.SetActive(true);
}

// The hints point and tell; they never take a press meant for the menu under them.
void LetPressesThrough(SceneObject& object) {
  // The true includes inactive objects. Without it the hints, which are already switched off when
  // this runs, would be passed over and would catch presses once shown.
  for (auto* graphic : object.GetComponentsInChildren<Engine::Graphic>(true)) graphic->raycastTarget = false;
}

void AddTutorialWindow(const UiKit& kit, SceneObject& root) {
  auto& object = kit.WindowRoot(root, "TutorialWindow", false);
  auto& window = object.AddComponent<Game::Level::TutorialWindow>();
  // Placed by its centre, 520 above the bottom edge; at 300 high it covers 370 to 670.
  auto& boost = UiKit::Node(object, "BoostHint", UiBox::At({0.5f, 0.0f}, {0.0f, 520.0f}, {760.0f, 300.0f}, {0.5f, 0.5f}));
  kit.Inset(boost, "Pill", UiBox::Fill(), Palette::kBackdrop);
  kit.Icon(boost, "Bolt", UiSprite::kBolt, UiBox::At({0.5f, 1.0f}, {0.0f, -20.0f}, {130.0f, 130.0f}, {0.5f, 1.0f}),
           Palette::kCoinGold);
  kit.Label(boost, "Text", UiBox::Row(0.0f, 70.0f, 110.0f, 30.0f), "hold_to_boost", LabelStyle::Of(60.0f, Palette::kText, true));
  boost.SetActive(false);
  window.boostAnimation = &boost;

  // Placed over the engine button when it shows.
  auto& upgrade = UiKit::Node(object, "UpgradeHint", UiBox::Centered({0.0f, 0.0f}, {520.0f, 360.0f}));
  // Arrow and caption hang above the hint's centre, the arrow from 80 to 220 and the caption from
  // 225 to 335, so the spot being pointed at stays uncovered.
  kit.Icon(upgrade, "Arrow", UiSprite::kArrow, UiBox::At({0.5f, 0.5f}, {0.0f, 150.0f}, {140.0f, 140.0f}), Palette::kTitle);
  auto& caption = kit.Inset(upgrade, "Caption", UiBox::At({0.5f, 0.5f}, {0.0f, 280.0f}, {520.0f, 110.0f}), Palette::kBackdrop);
  kit.Label(caption.GameObject(), "Text", UiBox::Fill(10.0f), "upgrade_hint", LabelStyle::Of(50.0f, Palette::kTitle, true));
  upgrade.SetActive(false);
  window.upgradeAnimation = &upgrade;
  // Must come after the last picture and label: it goes through what exists at this moment, and
  // anything added later would take presses again.
  LetPressesThrough(object);
  window.autoInitialize = true;
  object.SetActive(true);
}

// A choice of the panel: white until chosen, grey while it is the one chosen, with the name in
// dark letters that read on both.
template <typename Choice>
void AddChoiceButtons(const UiKit& kit, SceneObject& grid, Game::Level::DebugWindow& window,
                      const std::vector<std::shared_ptr<Choice>>& choices, std::vector<Engine::Ref<Engine::Button>>& buttons,
                      std::string (*name)(const Choice&),
                      void (*choose)(Game::Level::DebugWindow&, const std::shared_ptr<Choice>&, Engine::Button*)) {
  // Empty entries are skipped, so a button's index can differ from the index of its choice. The
  // click therefore carries the choice itself and not a number.
  for (const auto& choice : choices) {
    if (!choice) continue;
    auto button = kit.Button(grid, name(*choice), UiBox::Centered({0.0f, 0.0f}, kChoiceCell), ButtonStyle::Secondary, "");
    // Overrides the colour that came with the button style, so that each choice starts in the
    // unchosen state.
    button.face->color = Engine::Color::White();
    kit.PlainLabel(*button.object, "Label", UiBox::Fill(10.0f), name(*choice), LabelStyle::Of(36.0f, Palette::kBackground, true));
    Engine::Ref<Engine::Button> pressed = button.button;
    // The handler holds a share of the choice, which keeps it alive as long as the button's event
    // does, but holds the button itself weakly, so the event does not hold on to its own button.
    OnClick(button, window, [choice, pressed, choose](Game::Level::DebugWindow& debug) { choose(debug, choice, pressed.Get()); });
    buttons.emplace_back(button.button);
  }
}

float GridHeight(std::size_t count) {
  // Rounds up to full rows. Five choices give (5 + 3) / 4 = 2 rows, which is 2 * 110 + 20 = 240
  // high; four give one row of 110.
  const std::size_t rows = (count + kChoiceColumns - 1) / kChoiceColumns;
  // The check for zero matters because the count is unsigned: rows - 1 would wrap round to a huge
  // number.
  return rows == 0 ? 0.0f : static_cast<float>(rows) * kChoiceCell.y + static_cast<float>(rows - 1) * kChoiceSpacing.y;
}

void AddDebugWindow(const UiKit& kit, SceneObject& root, bool force, const DebugChoices& choices) {
  using Game::Level::DebugWindow;
  // The toggle and the window go together: the window takes both away when the panel is not wanted.
  auto& holder = UiKit::Node(root, "DebugPanel", UiBox::Fill());
  auto& object = kit.WindowRoot(holder, "DebugWindow");
  auto& window = object.AddComponent<DebugWindow>();
  // The window gets the holder, which contains both itself and the toggle, so one object is enough
  // to take both away.
  window.debugObject = &holder;
  // Forcing the panel tells the window not to ask the remote configuration whether to show it.
  window.ignoreRemoteConfig = force;

  // From the top: the title, the four actions two by two, then the maps and the cars, each under
  // its heading; the panel is as tall as they need.
  const float mapsHeight = GridHeight(choices.maps.size());
  const float carsHeight = GridHeight(choices.cars.size());
  // A cursor that moves down from the panel's top, so it is negative. With 5 maps and 4 cars it
  // goes from -180 to -516 after the actions, to -872 after the maps and to -1098 after the cars,
  // which gives a height of 1148.
  float y = -kDebugTop;
  const float actionsTop = y;
  y -= 2.0f * kActionCell.y + kChoiceSpacing.y + kSectionGap;
  const float mapsTop = y;
  // An empty list takes no space, heading included. The same test decides further down whether the
  // section is built, and the two must agree or the sections will overlap or leave a hole.
  if (!choices.maps.empty()) y -= kHeadingHeight + mapsHeight + kSectionGap;
  const float carsTop = y;
  if (!choices.cars.empty()) y -= kHeadingHeight + carsHeight + kSectionGap;
  // The last section's gap is still included, so the free space at the bottom is 36 + 50 = 86.
  // With no maps or cars the panel is 566 high.
  const float height = -y + kDebugBottom;

  auto& panel = kit.Panel(object, "Panel", UiBox::Centered({0.0f, 0.0f}, {kDebugWidth, height}));
  kit.Title(panel, "debug", 140.0f, 150.0f);
  auto close = kit.Button(panel, "CloseButton", UiBox::At({1.0f, 1.0f}, {-24.0f, -24.0f}, {110.0f, 110.0f}, {1.0f, 1.0f}),
                          ButtonStyle::Close, "", UiSprite::kClose);
  OnClick(close, window, [](DebugWindow& debug) { debug.Hide(); });

  // The vertical spacing is used in both directions, which makes the grid two cells and one gap
  // each way.
  auto& actions = kit.Grid(panel, "Actions", UiBox::At({0.5f, 1.0f}, {0.0f, actionsTop}, {kGridWidth, 2.0f * kActionCell.y + kChoiceSpacing.y}, {0.5f, 1.0f}),
                           2, kActionCell, {kChoiceSpacing.y, kChoiceSpacing.y});
  // Builds one action inside a cell of the grid and returns the button, so that a caller can still
  // adjust it, as the wipe action does with its colour.
  const auto action = [&](const char* name, const char* key, ButtonStyle style, auto handler) {
    auto& item = UiKit::Node(actions, name, UiBox::Centered({0.0f, 0.0f}, kActionCell));
    // Sized, not stretched: the kit sizes a button's label from its box.
    auto button = kit.Button(item, "Button", UiBox::Centered({0.0f, 0.0f}, kActionCell), style, key);
    OnClick(button, window, handler);
    return button;
  };
  action("AddCash", "debug_add_cash", ButtonStyle::Primary, [](DebugWindow& debug) { debug.AddCash(static_cast<std::int32_t>(kDebugCash)); });
  action("UnlockCars", "debug_unlock_cars", ButtonStyle::Secondary, [](DebugWindow& debug) { debug.UnlockAllCars(); });
  action("UnlockSkins", "debug_unlock_skins", ButtonStyle::Secondary, [](DebugWindow& debug) { debug.UnlockAllSkin(); });
  // The one that cannot be undone, in the warning colour.
  action("Wipe", "debug_wipe", ButtonStyle::Primary, [](DebugWindow& debug) { debug.ClearData(); }).face->color = Palette::kWarning;

  // Puts the heading at the given top and the grid right below it. The two heights are those the
  // cursor stepped over above, so each section ends exactly one gap before the next.
  const auto section = [&](const char* name, const char* key, float top, float gridHeight) -> SceneObject& {
    kit.Label(panel, std::string(name) + "Heading", UiBox::At({0.5f, 1.0f}, {0.0f, top}, {kGridWidth, kHeadingHeight}, {0.5f, 1.0f}),
              key, LabelStyle::Of(44.0f, Palette::kTitle, true));
    return kit.Grid(panel, name, UiBox::At({0.5f, 1.0f}, {0.0f, top - kHeadingHeight}, {kGridWidth, gridHeight}, {0.5f, 1.0f}),
                    kChoiceColumns, kChoiceCell, kChoiceSpacing);
  };
  if (!choices.maps.empty()) {
    // The type is named outright because the lambdas turn into function pointers only when the
    // compiler need not deduce it from them.
    AddChoiceButtons<MapConfig>(
        kit, section("Maps", "debug_maps", mapsTop, mapsHeight), window, choices.maps, window.mapButtons,
        [](const MapConfig& map) { return map.mapName; },
        [](DebugWindow& debug, const std::shared_ptr<MapConfig>& map, Engine::Button* button) { debug.OnMapButtonClicked(map, button); });
  }
  if (!choices.cars.empty()) {
    AddChoiceButtons<Game::Car::CarLoadSetting>(
        kit, section("Cars", "debug_cars", carsTop, carsHeight), window, choices.cars, window.carButtons,
        [](const Game::Car::CarLoadSetting& car) { return car.uniqueName; },
        [](DebugWindow& debug, const std::shared_ptr<Game::Car::CarLoadSetting>& car, Engine::Button* button) {
          // Cars are passed on by reference, whereas maps go as shared pointers; the handler's own
          // share keeps the car alive during the call.
          debug.OnCarClicked(*car, button);
        });
  }

  // In the top bar's row between the gem counter and the settings switch, clear of the windows'
  // panels and of the bottom bar, whose garage button lay over it and lost its clicks to it.
  auto toggle = kit.Button(holder, "DebugToggle", UiBox::At({1.0f, 1.0f}, {-170.0f, -40.0f}, {180.0f, 90.0f}, {1.0f, 1.0f}),
                           ButtonStyle::Disabled, "debug");
  // The toggle belongs to the holder and not to the window, so it stays on screen while the window
  // is closed and can open it again.
  OnClick(toggle, window, [](DebugWindow& debug) { debug.Toggle(); });
  window.autoInitialize = true;
  object.SetActive(true);
  // The holder comes last, when the toggle and the window under it are complete.
  holder.SetActive(true);
}

}  // namespace

// Replaces whatever the four lists held. The offers climb with their tier: the car packs cover
// tiers 0 and 1, then 1 and 2, then 2 and 3, and their fallbacks rise from 40 to 80 to 150 gems.
void AddShopItems(Game::Shop::LevelShop& shop) {
  using Tier = Game::Shop::SpecialBonus::Tier;
  shop.premiumItems = {Cash(10), Cash(40), Gems(20), Gems(80), Boosts(3, Tier::Tier1, Cash(5))};
  // The first tier has two offers to choose from, the others one each.
  shop.specialOffersTier1 = {Offer({Car("offer_car_tier1", {0, 1}, Gems(40)), Cash(20), Gems(30)}),
                             Offer({Skin("offer_skin_tier1", Gems(30)), Cash(30), Boosts(3, Tier::Tier1, Cash(10))})};
  shop.specialOffersTier2 = {Offer({Car("offer_car_tier2", {1, 2}, Gems(80)), Skin("offer_skin_tier2", Gems(50)), Cash(40)})};
  shop.specialOffersTier3 = {Offer({Car("offer_car_tier3", {2, 3}, Gems(150)), Gems(100), Boosts(5, Tier::Tier2, Cash(60))})};
}

// Collects the maps and cars that the developer panel offers. Every source is optional: if the
// container, the championship or the level's shop is absent, its part is left out, and the panel
// may end up with the four actions alone.
DebugChoices DebugChoicesOfScene() {
  DebugChoices choices;
  const auto addMap = [&choices](const std::shared_ptr<MapConfig>& map) {
    // Several levels can use the same map, so each is listed once, in the order first met. The
    // comparison is by pointer: two separate configs with the same name both appear.
    if (map && std::find(choices.maps.begin(), choices.maps.end(), map) == choices.maps.end()) choices.maps.push_back(map);
  };
  // The levels as the builder put them under the container, before the chain is made of them.
  if (auto* container = Engine::FindObjectOfType<Game::Level::ConfigsContainer>(true)) {
    // Inactive levels are included as well, so a map shows up even when its level is switched off.
    for (auto* level : container->GameObject().GetComponentsInChildren<Game::Level::LevelConfig>(true)) addMap(level->MapConfig());
  }
  if (auto* championship = Engine::FindObjectOfType<Game::Level::SpecialLevelConfig>(true)) {
    // These follow the levels' maps, and the same check drops those already listed.
    for (const auto& map : championship->specialMaps) addMap(map);
  }
  auto* level = Game::Level::IDuelLevel::Instance();
  // The level may not be there yet, or may have no shop; in both cases the car list stays empty.
  if (auto* shop = level ? level->Shop() : nullptr) {
    for (const auto& car : shop->carsLoadSettings) {
      // Empty slots are dropped here, but repeated cars are not, unlike the maps.
      if (car) choices.cars.push_back(car);
    }
  }
  return choices;
}

// Reads the choices from the scene at the moment of the call. Levels or cars added afterwards do
// not reach the panel, so call this once they are in place, or pass the choices to the other
// overload.
void AddShopWindows(Engine::SceneObject& canvasRoot, bool forceDebugPanel) {
  AddShopWindows(canvasRoot, forceDebugPanel, DebugChoicesOfScene());
}

void AddShopWindows(Engine::SceneObject& canvasRoot, bool forceDebugPanel, const DebugChoices& debugChoices) {
  // One kit serves all four windows and ends with this call, so the click handlers hold references
  // to the windows and none to the kit.
  const UiKit kit;
  AddShopWindow(kit, canvasRoot);
  AddSpecialOfferWindow(kit, canvasRoot);
  AddTutorialWindow(kit, canvasRoot);
  AddDebugWindow(kit, canvasRoot, forceDebugPanel, debugChoices);
}

}  // namespace Game::Content

/*
 * Assembles the garage: a 3D room with its own layer, camera and light, and the stats and
 * production panels that go onto the car selection's screen. The room is built first, and the
 * panels follow only when such a screen is found. Small helpers create the objects and hand back
 * pointers to their parts, which the larger functions wire into the fields of the view components.
 * The room and both panels stay switched off while this wiring is done and are switched on at its
 * end, so that their components start with their fields filled.
 */
#include "game/content/garage_windows.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/gameplay_scene.h"
#include "game/content/ui_kit.h"
#include "game/foundation/utils/target_follower.h"
#include "game/foundation/windows/window.h"
#include "game/screens/cars/select_car_window.h"
#include "game/screens/garage/car_stats_view.h"
#include "game/screens/garage/garadge_element.h"
#include "game/screens/garage/garadge_element_upgrade_effect.h"
#include "game/screens/garage/garadge_view.h"
#include "game/screens/garage/garage_statistics.h"
#include "game/screens/seams/later_screens.h"

namespace Game::Content {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Vector2;

// Far below the road, outside every view of the gameplay camera.
constexpr glm::vec3 kRoomPosition{0.0f, -400.0f, 0.0f};
// Handed to the view as its MaxLevel. The decorations' level lists run from 0 to this value, so a
// level 6 would appear in none of them until they are extended.
constexpr int kGarageMaxLevel = 5;

constexpr Color kFloor{0.26f, 0.27f, 0.30f, 1.0f};
constexpr Color kWall{0.36f, 0.40f, 0.50f, 1.0f};
constexpr Color kPlatform{0.55f, 0.57f, 0.62f, 1.0f};
constexpr Color kPlatformRim{0.99f, 0.76f, 0.16f, 1.0f};

// One decoration: its place in the room, its size and colour, and the garage levels it is there at.
struct Decoration {
  const char* name;
  // Relative to the room, whose floor has its top at y 0. A standing piece therefore has half its
  // height as y: the toolbox is 1.0 high and sits at 0.5.
  glm::vec3 position;
  // For a cylinder x is the diameter, y the height, and z is not read: the barrel's {0.8, 1.2,
  // 0.8} becomes a radius of 0.4 and a height of 1.2.
  glm::vec3 size;
  Color color;
  // Each level is listed by itself, not as a starting level, so a piece can also leave again: the
  // barrel is listed for 0 and 1 and is gone from 2 on.
  std::vector<std::int32_t> levels;
  bool cylinder = false;
};

// The room fills up as the garage grows: clutter at the start, tools, shelves and tyres, then
// lights and banners, and a trophy stand at the top.
const std::vector<Decoration>& Decorations() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<Decoration> decorations = {
      {"Old Barrel", {-2.8f, 0.6f, 2.6f}, {0.8f, 1.2f, 0.8f}, {0.55f, 0.32f, 0.18f, 1.0f}, {0, 1}, true},
      {"Cardboard Boxes", {2.9f, 0.4f, 3.2f}, {1.2f, 0.8f, 1.0f}, {0.72f, 0.55f, 0.34f, 1.0f}, {0, 1, 2}},
      {"Toolbox", {2.6f, 0.5f, 1.6f}, {0.9f, 1.0f, 0.6f}, {0.85f, 0.18f, 0.16f, 1.0f}, {1, 2, 3, 4, 5}},
      {"Shelf", {-3.2f, 1.3f, 3.9f}, {1.6f, 2.6f, 0.5f}, {0.50f, 0.52f, 0.58f, 1.0f}, {2, 3, 4, 5}},
      {"Tyre Stack", {-2.6f, 0.6f, 1.2f}, {1.0f, 1.2f, 1.0f}, {0.10f, 0.10f, 0.11f, 1.0f}, {2, 3, 4, 5}, true},
      {"Neon Strip", {0.0f, 2.8f, 4.4f}, {6.0f, 0.2f, 0.1f}, {0.35f, 0.80f, 1.0f, 1.0f}, {3, 4, 5}},
      {"Banner", {1.7f, 2.0f, 4.4f}, {1.6f, 1.0f, 0.08f}, {0.18f, 0.70f, 0.33f, 1.0f}, {4, 5}},
      {"Trophy Stand", {-1.6f, 0.7f, 3.4f}, {0.7f, 1.4f, 0.7f}, {0.99f, 0.76f, 0.16f, 1.0f}, {5}},
  };
  return decorations;
}

// Makes a new material on each call, so recolouring one object later does not touch another that
// was given the same colour.
std::shared_ptr<Engine::Material> Paint(const std::string& name, Color color) {
  auto material = std::make_shared<Engine::Material>();
  material->SetName(name);
  material->SetMainColor(color);
  return material;
}

// The mesh comes in at its final size and the object's scale is left alone, so a child such as the
// platform's rim is not stretched by its parent.
SceneObject& Solid(SceneObject& parent, const std::string& name, glm::vec3 position, std::shared_ptr<Engine::Mesh> mesh,
                   Color color) {
  auto& object = SceneObject::Create(name);
  // Set on each object, because the garage camera draws this layer and no other.
  object.SetLayer(kGarageLayer);
  // Parented before the components are added: under a switched-off room they then wait until the
  // room is switched on.
  object.Transform().SetParent(&parent.Transform(), false);
  object.Transform().SetLocalPosition(position);
  object.AddComponent<Engine::MeshFilter>().SetSharedMesh(std::move(mesh));
  object.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(Paint(name, color));
  return object;
}

SceneObject& Box(SceneObject& parent, const std::string& name, glm::vec3 position, glm::vec3 size, Color color) {
  return Solid(parent, name, position, Engine::Mesh::CreateBox(size), color);
}

// Prepares an effect that stays silent until something plays it, then gives one puff and stops.
// Particles live 0.6 seconds against a duration of 0.4, so the last of them outlast the emission.
Engine::ParticleSystem& Burst(SceneObject& parent, const std::string& name, Color color) {
  auto& object = SceneObject::Create(name);
  object.SetLayer(kGarageLayer);
  object.Transform().SetParent(&parent.Transform(), false);
  auto& particles = object.AddComponent<Engine::ParticleSystem>();
  particles.main.playOnAwake = false;
  particles.main.loop = false;
  particles.main.duration = 0.4f;
  particles.main.startLifetime = Engine::MinMaxCurve(0.6f);
  particles.main.startSpeed = Engine::MinMaxCurve(1.5f);
  particles.main.startSize = Engine::MinMaxCurve(0.18f);
  particles.main.startColor = Engine::MinMaxGradient(color);
  // Particles already in the air stay where they are if the emitter is moved to another place.
  particles.main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
  particles.emission.rateOverTime = Engine::MinMaxCurve(0.0f);
  // With the steady rate at zero, this one burst with its default settings supplies the particles;
  // without it the effect would show nothing.
  particles.emission.bursts = {Engine::ParticleSystem::Burst{}};
  particles.renderer.material = Paint(name, color);
  return particles;
}

// The room has no front wall and no ceiling: the camera looks in from the open side. The walls are
// 4.2 high around y 2.0, so they start at -0.1, below the floor's top, and leave no gap along the
// floor.
void AddShell(SceneObject& room) {
  Box(room, "Floor", {0.0f, -0.1f, 1.0f}, {10.0f, 0.2f, 10.0f}, kFloor);
  Box(room, "Back Wall", {0.0f, 2.0f, 4.6f}, {10.0f, 4.2f, 0.2f}, kWall);
  Box(room, "Left Wall", {-4.9f, 2.0f, 1.0f}, {0.2f, 4.2f, 8.0f}, kWall);
  Box(room, "Right Wall", {4.9f, 2.0f, 1.0f}, {0.2f, 4.2f, 8.0f}, kWall);
}

void AddDecorations(SceneObject& room) {
  for (const auto& decoration : Decorations()) {
    auto mesh = decoration.cylinder
                    ? Engine::Mesh::CreateCylinder(16, decoration.size.x * 0.5f, decoration.size.y)
                    : Engine::Mesh::CreateBox(decoration.size);
    auto& object = Solid(room, decoration.name, decoration.position, std::move(mesh), decoration.color);
    // The element carries its own level list, which is how the room's look is tied to the garage's
    // level; nothing here shows or hides a piece.
    object.AddComponent<Game::Screens::GaradgeElement>().levels = decoration.levels;
  }
}

// A bar of the stats panel: a track and the bar itself, which grows from the left by its scale.
Engine::Image& StatBar(const UiKit& kit, SceneObject& parent, const std::string& name, float y, Color color) {
  kit.Inset(parent, name + "Track", UiBox::At({0.0f, 1.0f}, {230.0f, y}, {380.0f, 44.0f}, {0.0f, 0.5f}), Palette::kTrack);
  // Inset by 4 units on each side of the track: the track spans 230 to 610 and the full bar 234 to
  // 606.
  auto& bar = kit.Icon(parent, name, UiSprite::kBarFill, UiBox::At({0.0f, 1.0f}, {234.0f, y}, {372.0f, 36.0f}, {0.0f, 0.5f}), color);
  bar.type = Engine::Image::Type::Sliced;
  // Starts empty. The pivot is on the left edge, so a scale of 0.5 shows 186 units, from 234 to
  // 420, and the left end does not move.
  bar.Transform().SetLocalScale({0.0f, 1.0f, 1.0f});
  return bar;
}

// Pointers to the parts of one row, which belong to the scene objects under the panel; AddStats
// copies them into the view and drops the row.
struct StatRow {
  Engine::Image* bar = nullptr;
  Engine::Image* mark = nullptr;
  Engine::Text* level = nullptr;
  Engine::Text* markText = nullptr;
  Engine::CanvasGroup* group = nullptr;
  Utils::TargetFollower* follower = nullptr;
  UiButton button;
};

// Builds one stat's row around y, measured from the panel's top and negative downwards. The
// caption, bar and level hang from the left edge and the button from the right, so a wider panel
// opens a gap between them.
StatRow AddStatRow(const UiKit& kit, SceneObject& panel, const std::string& name, std::string_view captionKey, float y,
                   Color color) {
  StatRow row;
  LabelStyle caption;
  caption.size = 44.0f;
  caption.alignment = Engine::TextAnchor::MiddleLeft;
  caption.bold = true;
  kit.Label(panel, name + "Caption", UiBox::At({0.0f, 1.0f}, {125.0f, y}, {190.0f, 70.0f}, {0.5f, 0.5f}), captionKey, caption);
  row.bar = &StatBar(kit, panel, name + "Bar", y, color);
  LabelStyle level;
  level.size = 44.0f;
  level.bold = true;
  // Lowered by 6 to make room for the mark: with y at -70 the level spans -46 to -106 and the mark
  // -9 to -43, so the two do not overlap.
  row.level = &kit.PlainLabel(panel, name + "Level", UiBox::At({0.0f, 1.0f}, {665.0f, y - 6.0f}, {100.0f, 60.0f}, {0.5f, 0.5f}), "0", level);
  // The "+1" mark over the level, which drifts back to its place after an upgrade.
  const UiBox markBox = UiBox::At({0.0f, 1.0f}, {665.0f, y + 44.0f}, {76.0f, 34.0f}, {0.5f, 0.5f});
  auto& target = UiKit::Node(panel, name + "MarkHome", markBox);
  auto& groupObject = UiKit::Node(panel, name + "Mark", markBox);
  row.group = &groupObject.AddComponent<Engine::CanvasGroup>();
  row.follower = &groupObject.AddComponent<Utils::TargetFollower>();
  // The home node has the same box as the mark and stays put, so the mark starts at rest and has a
  // fixed point to return to after it is displaced.
  row.follower->target = &target.Transform();
  row.follower->speed = 6.0f;
  row.mark = &kit.Icon(groupObject, "Arrow", UiSprite::kArrow, UiBox::At({0.0f, 0.5f}, {0.0f, 0.0f}, {28.0f, 28.0f}, {0.0f, 0.5f}),
                       Palette::kPrimaryButton);
  // A quarter turn that brings the sprite's right side to the top.
  row.mark->Transform().SetLocalRotation(Engine::Quaternion::Euler({0.0f, 0.0f, 90.0f}));
  LabelStyle markStyle;
  markStyle.size = 28.0f;
  markStyle.color = Palette::kPrimaryButton;
  markStyle.bold = true;
  row.markText = &kit.PlainLabel(groupObject, "Text", UiBox::At({1.0f, 0.5f}, {0.0f, 0.0f}, {44.0f, 34.0f}, {1.0f, 0.5f}), "+1", markStyle);
  row.button = kit.Button(panel, name + "Upgrade", UiBox::At({1.0f, 1.0f}, {-24.0f, y}, {200.0f, 104.0f}, {1.0f, 0.5f}),
                          ButtonStyle::Primary, "", UiSprite::kGem);
  // The label (the localized word and the gem sprite's text) is the view's to set.
  LabelStyle buttonStyle;
  buttonStyle.size = 36.0f;
  buttonStyle.bold = true;
  buttonStyle.color = Palette::kTextOnButton;
  // Keeps the word and the price on one line.
  buttonStyle.wrap = false;
  // Takes the place of the label the button was created with, so this is the one AddStats passes
  // to the view.
  row.button.label = &kit.PlainLabel(*row.button.object, "Label", UiBox::Fill(12.0f), "", buttonStyle);
  row.button.label->spriteAsset = kit.CurrencySprites();
  // The gem inside the text is written as a tag, which needs rich text as well as the sprite asset
  // above.
  row.button.label->Settings().richText = true;
  // The gem is shown within the label, so the button's separate icon would show it a second time.
  if (row.button.icon) row.button.icon->GameObject().SetActive(false);
  return row;
}

Game::Screens::CarStatsView& AddStats(const UiKit& kit, SceneObject& screen) {
  using namespace GarageBands;
  // Above the tabs, below the room's gap.
  auto& panel = kit.Panel(screen, "CarStats", UiBox::At({0.5f, 0.0f}, {0.0f, kStatsBottom}, {kWidth, kStatsHeight}, {0.5f, 0.0f}));
  // Off until the view has its bars, texts and buttons; switching it on earlier would start the
  // view with null fields.
  panel.SetActive(false);
  auto engine = AddStatRow(kit, panel, "Engine", "car_stats_engine", -70.0f, Palette::kCoinGold);
  // The rows are 112 apart and their buttons 104 high, which leaves 8 units between the buttons.
  auto boost = AddStatRow(kit, panel, "Boost", "car_stats_boost", -182.0f, Palette::kGemBlue);
  auto& stats = panel.AddComponent<Game::Screens::CarStatsView>();
  stats.engineLevel = engine.bar;
  stats.boostLevel = boost.bar;
  stats.engineChange = engine.mark;
  stats.boostChange = boost.mark;
  stats.engineLevelText = engine.level;
  stats.boostLevelText = boost.level;
  stats.engineLevelChangeText = engine.markText;
  stats.boostLevelChangeText = boost.markText;
  stats.engineUpgradeButtonText = engine.button.label;
  stats.boostUpgradeButtonText = boost.button.label;
  stats.engineChangeGroup = engine.group;
  stats.boostChangeGroup = boost.group;
  stats.engineChangeFollower = engine.follower;
  stats.boostChangeFollower = boost.follower;
  stats.EngineUpgradeButton = engine.button.button;
  stats.BoostUpgradeButton = boost.button.button;
  stats.statsChangeDuration = 0.4f;
  // The setting for a panel that stands alone; AddGaragePanels clears it when a car selection
  // supplies the car.
  stats.followPlayerCar = true;
  panel.SetActive(true);
  return stats;
}

// A currency's column of the production panel: its yield per period, what is ready, and the fill of
// the next unit.
struct ProductionColumn {
  Engine::Text* yield = nullptr;
  Engine::Text* ready = nullptr;
  Engine::Image* fill = nullptr;
};

// Stacks one currency's parts around x, the offset from the parent's centre. From the top, the
// counter takes 0 to -76, the yield -80 to -118 and the track -122 to -148, which fits the 150
// units of the row that holds it.
ProductionColumn AddColumn(const UiKit& kit, SceneObject& parent, const std::string& name, float x,
                           std::string_view icon, Color color) {
  ProductionColumn column;
  auto counter = kit.Counter(parent, name + "Ready", UiBox::At({0.5f, 1.0f}, {x, 0.0f}, {300.0f, 76.0f}, {0.5f, 1.0f}), icon, color, 52.0f);
  column.ready = counter.amount;
  // Texts are laid out around their box's centre: the labels keep centred pivots.
  LabelStyle yield;
  yield.size = 36.0f;
  yield.color = Palette::kTextMuted;
  column.yield = &kit.PlainLabel(parent, name + "Yield", UiBox::At({0.5f, 1.0f}, {x - 40.0f, -99.0f}, {180.0f, 38.0f}, {0.5f, 0.5f}), "+0", yield);
  // The fill lies inside this track with 6 units free at each end and 5 above and below: 288 by 16
  // within 300 by 26.
  kit.Inset(parent, name + "Track", UiBox::At({0.5f, 1.0f}, {x, -122.0f}, {300.0f, 26.0f}, {0.5f, 1.0f}), Palette::kTrack);
  // A plain filled box: the fill shows the share of the track exactly, which a sliced shape would not.
  auto& fillObject = UiKit::Node(parent, name + "Fill", UiBox::At({0.5f, 1.0f}, {x, -127.0f}, {288.0f, 16.0f}, {0.5f, 1.0f}));
  column.fill = &fillObject.AddComponent<Engine::Image>();
  column.fill->color = color;
  column.fill->raycastTarget = false;
  column.fill->type = Engine::Image::Type::Filled;
  column.fill->fillMethod = Engine::Image::FillMethod::Horizontal;
  column.fill->fillOrigin = 0;
  // Empty until the view sets it. The amount is a share of the width, so 0.25 shows 72 of the 288
  // units.
  column.fill->fillAmount = 0.0f;
  return column;
}

Game::Screens::GarageStatistics& AddProduction(const UiKit& kit, SceneObject& screen) {
  using namespace GarageBands;
  // The bottom band: the car selection takes the whole screen, the bottom bar's place included.
  auto& panel = kit.Panel(screen, "GarageProduction",
                          UiBox::At({0.5f, 0.0f}, {0.0f, kProductionBottom}, {kWidth, kProductionHeight}, {0.5f, 0.0f}));
  panel.SetActive(false);
  LabelStyle heading;
  heading.size = 44.0f;
  heading.bold = true;
  heading.color = Palette::kTitle;
  kit.Label(panel, "Heading", UiBox::Row(1.0f, -36.0f, 56.0f, 40.0f), "garage_production", heading);

  auto& connected = UiKit::Node(panel, "Connected", UiBox::Fill());
  connected.SetActive(false);
  // Centred at -141 and 150 high, so its top is at -66; the yields at -99 inside it land at -165,
  // level with the period label.
  auto& columns = UiKit::Node(connected, "Columns", UiBox::Row(1.0f, -141.0f, 150.0f));
  // The columns are 300 wide, so these offsets cover -400 to -100 and 100 to 400, and the period
  // label's 200 units fit exactly between them.
  auto coins = AddColumn(kit, columns, "Coins", -250.0f, UiSprite::kCoin, Palette::kCoinGold);
  auto gems = AddColumn(kit, columns, "Gems", 250.0f, UiSprite::kGem, Palette::kGemBlue);
  LabelStyle period;
  period.size = 36.0f;
  period.color = Palette::kTextMuted;
  // One period for both currencies, between their yields.
  auto& duration = kit.PlainLabel(connected, "Period", UiBox::At({0.5f, 1.0f}, {0.0f, -165.0f}, {200.0f, 38.0f}, {0.5f, 0.5f}), "/8H", period);

  auto& notConnected = UiKit::Node(panel, "NotConnected", UiBox::Row(1.0f, -150.0f, 140.0f, 60.0f));
  LabelStyle warning;
  warning.size = 44.0f;
  warning.color = Palette::kWarning;
  warning.bold = true;
  kit.Label(notConnected, "Message", UiBox::Fill(), "garage_no_connection", warning);

  // Both buttons are children of the panel and not of either connection view, so switching between
  // those views leaves them in place.
  auto collect = kit.Button(panel, "Collect", UiBox::At({0.0f, 0.0f}, {40.0f, 16.0f}, {440.0f, 100.0f}, {0.0f, 0.0f}),
                            ButtonStyle::Primary, "garage_collect");
  auto upgrade = kit.Button(panel, "UpgradeGarage", UiBox::At({1.0f, 0.0f}, {-40.0f, 16.0f}, {440.0f, 100.0f}, {1.0f, 0.0f}),
                            ButtonStyle::Secondary, "garage_upgrade", UiSprite::kGem);

  auto& production = panel.AddComponent<Game::Screens::GarageStatistics>();
  production.coinsToCollect = coins.ready;
  production.gemsToCollect = gems.ready;
  production.coinsProductionText = coins.yield;
  production.gemsProductionText = gems.yield;
  production.durationInHoursText = &duration;
  production.connectedView = &connected;
  production.notConnectedView = &notConnected;
  production.coinProductionProgress = coins.fill;
  production.gemProductionProgress = gems.fill;
  production.collectButton = collect.button;
  production.upgradeButton = upgrade.button;
  // The buttons' own wiring: a connection dropped at once would have ended the subscription with it.
  Engine::Ref<Game::Screens::GarageStatistics> collector = &production;
  // The handler keeps a Ref and asks it on each click; if the panel is gone, the click does
  // nothing.
  collect.button->onClick += [collector] {
    if (auto* panel = collector.Get()) panel->CollectCurrencies();
  };
  upgrade.button->onClick += [] {
    // The view is looked up at the click and not when the panel is built, so the panel does not
    // depend on the room being there; without a view the click does nothing.
    if (auto* view = Game::Screens::GaradgeView::Instance()) view->Upgrade();
  };
  connected.SetActive(true);
  panel.SetActive(true);
  return production;
}

}  // namespace

// Builds the room under root and returns its view. Both windows are optional: they are stored as
// given, and AddGarage passes neither.
Game::Screens::GaradgeView& AddGarageRoom(SceneObject& root, Utils::UI::Window* carWindow, Utils::UI::Window* mainWindow) {
  auto& room = SceneObject::Create("Garadge");
  room.SetActive(false);
  room.SetLayer(kGarageLayer);
  room.Transform().SetParent(&root.Transform(), false);
  // A world position, set after parenting, so the room ends up here wherever the root stands. The
  // parts inside use local positions.
  room.Transform().SetPosition(kRoomPosition);
  AddShell(room);

  auto& platform = Solid(room, "Platform", {0.0f, 0.1f, 0.0f}, Engine::Mesh::CreateCylinder(32, 2.4f, 0.2f), kPlatform);
  // Wider than the platform by 0.15 and with its top 0.04 lower, so it shows as a step around the
  // edge instead of flickering against the platform's surface.
  Solid(platform, "Rim", {0.0f, -0.02f, 0.0f}, Engine::Mesh::CreateCylinder(32, 2.55f, 0.16f), kPlatformRim);
  auto& carPlace = SceneObject::Create("Car Place");
  carPlace.SetLayer(kGarageLayer);
  // A child of the platform, so whatever stands here turns along with it.
  carPlace.Transform().SetParent(&platform.Transform(), false);
  // Half the platform's height above its centre, which is exactly its upper face, 0.2 above the
  // floor.
  carPlace.Transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
  AddDecorations(room);

  auto& effects = SceneObject::Create("Upgrade Effects");
  effects.Transform().SetParent(&room.Transform(), false);
  auto& effect = effects.AddComponent<Game::Screens::GaradgeElementUpgradeEffect>();
  effect.showEffect = &Burst(effects, "Show Burst", Palette::kCoinGold);
  effect.hideEffect = &Burst(effects, "Hide Burst", {0.8f, 0.8f, 0.85f, 1.0f});

  auto& eye = SceneObject::Create("Garadge Camera");
  eye.SetLayer(kGarageLayer);
  eye.Transform().SetParent(&room.Transform(), false);
  // Looking down past the platform, so that the car on it stands in the car selection's gap between
  // its header and the stats, in the upper part of the screen, with the floor's decorations beside it.
  eye.Transform().SetLocalPosition({0.0f, 3.0f, -11.0f});
  // At 20 degrees down from y 3, the view's centre line has dropped about 4 units by the platform,
  // 11 units ahead, and passes near y -1. The car stands above that line and so in the upper half
  // of the picture.
  eye.Transform().SetLocalRotation(Engine::Quaternion::Euler({20.0f, 0.0f, 0.0f}));
  auto& camera = eye.AddComponent<Engine::Camera>();
  camera.fieldOfView = 55.0f;
  camera.clearFlags = Engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = Palette::kBackground;
  // One bit for the garage layer. A car put on the platform has to be on this layer too, or this
  // camera will not draw it.
  camera.cullingMask = 1u << kGarageLayer;
  // Cameras with a lower depth are drawn before this one.
  camera.depth = 1.0f;
  auto& lamp = SceneObject::Create("Garadge Light");
  lamp.Transform().SetParent(&room.Transform(), false);
  lamp.Transform().SetRotation(Engine::Quaternion::Euler({55.0f, 25.0f, 0.0f}));
  auto& light = lamp.AddComponent<Engine::Light>();
  light.intensity = 0.9f;

  // Added after the camera, light, platform and car place, since it takes pointers to all four.
  auto& view = room.AddComponent<Game::Screens::GaradgeView>();
  view.garadgeCamera = &camera;
  view.garadgeLight = &light;
  view.platform = &platform.Transform();
  view.platformCar = &carPlace.Transform();
  view.platformSpeed = 18.0f;
  view.MaxLevel = kGarageMaxLevel;
  view.carWindow = carWindow;
  view.mainWindow = mainWindow;
  room.SetActive(true);
  return view;
}

// Adds both panels to an existing screen. A null selection is allowed: the stats then keep
// following the player's car.
GaragePanels AddGaragePanels(const UiKit& kit, SceneObject& screen, Game::Screens::SelectCarWindow* selection) {
  GaragePanels panels;
  panels.stats = &AddStats(kit, screen);
  if (selection) {
    // The panel shows the car being chosen, which the selection reports once it is loaded.
    panels.stats->followPlayerCar = false;
    // The flag is cleared before subscribing, so the selection's event takes over from the
    // player's car as the panel's source.
    panels.stats->Follow(selection->OnCarChanged);
  }
  panels.production = &AddProduction(kit, screen);
  // The screen was set up by an earlier step, before these panels existed: the production panel
  // follows its showing and hiding (its server checks run while it shows) only once adopted.
  if (auto* window = screen.GetComponent<Utils::UI::Window>()) {
    // Both panels are searched with switched-off children included, so a listener on a hidden part
    // is adopted as well. A screen without a window skips this, and its panels get no showing or
    // hiding calls from here.
    for (auto* panel : {&panels.stats->GameObject(), &panels.production->GameObject()}) {
      for (auto* listener : panel->GetComponentsInChildren<Utils::UI::IWindowListener>(true)) window->AdoptListener(*listener);
    }
  }
  return panels;
}

void AddGarage(GameplaySceneContext& context) {
  auto& root = SceneObject::Create("Garage");
  AddGarageRoom(root);
  // Finds the screen only if an earlier step has built it, so this step has to stay behind the car
  // selection in the list.
  auto* screen = Game::Screens::FindScreenWindow<Game::Screens::ISelectCarScreen>();
  // The room is already built at this point and stays; only the panels are left out.
  if (!screen) {
    Engine::Console::Info("The garage screen is not in this scene: the garage's panels are left out.");
    return;
  }
  UiKit kit;
  // The screen was found through an interface, so it may be of another class; the cast then gives
  // null and the stats follow the player's car.
  AddGaragePanels(kit, screen->GameObject(), dynamic_cast<Game::Screens::SelectCarWindow*>(screen));
}

}  // namespace Game::Content

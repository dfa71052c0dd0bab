#pragma once

namespace Engine {
class SceneObject;
}

namespace Game::Screens {
class CarStatsView;
class GaradgeView;
class GarageStatistics;
class SelectCarWindow;
}  // namespace Game::Screens

namespace Utils::UI {
class Window;
}

namespace Game::Content {

class UiKit;
struct GameplaySceneContext;

// The garage room's layer: only its camera draws it.
inline constexpr int kGarageLayer = 21;

// The car selection's bands on the portrait reference screen (1080 by 1920), one above the other so
// that none covers another: the header (title, close, garage level and its upgrade) under the top
// bar, which stays over this screen with the wallet its purchases spend; then the room, seen
// through the gap; then, from the bottom up, the production, the list, the tabs and the car's
// stats. A shorter screen takes its height from the room's gap first.
namespace GarageBands {
inline constexpr float kWidth = 1000.0f;
// The top bar's counters, nickname and switches reach this far down the screen.
inline constexpr float kTopBarHeight = 250.0f;
inline constexpr float kHeaderTop = kTopBarHeight + 10.0f;
inline constexpr float kHeaderHeight = 250.0f;
inline constexpr float kProductionBottom = 20.0f;
inline constexpr float kProductionHeight = 340.0f;
inline constexpr float kListBottom = kProductionBottom + kProductionHeight + 10.0f;
inline constexpr float kListHeight = 300.0f;
inline constexpr float kTabsBottom = kListBottom + kListHeight + 10.0f;
inline constexpr float kTabsHeight = 110.0f;
inline constexpr float kStatsBottom = kTabsBottom + kTabsHeight + 10.0f;
inline constexpr float kStatsHeight = 250.0f;
}  // namespace GarageBands

// The room behind the garage screen, far below the road: floor, walls, the turning platform with the
// car's place, the decorations of every garage level, the upgrade bursts, its camera and light.
// The room turns on when carWindow starts showing and off when mainWindow does; when either is null,
// the car selection and the main menu are looked up.
Game::Screens::GaradgeView& AddGarageRoom(Engine::SceneObject& root, Utils::UI::Window* carWindow = nullptr,
                                          Utils::UI::Window* mainWindow = nullptr);

// The garage screen's two panels, laid out in `screen` (its content, inactive while it is built):
// the car stats above the tabs and the production with its collect and upgrade buttons at the bottom, in
// their bands (GarageBands).
// The stats show the car the selection reports (on listing and on every change); without a
// selection they follow the player's own car.
struct GaragePanels {
  Game::Screens::CarStatsView* stats = nullptr;
  Game::Screens::GarageStatistics* production = nullptr;
};
GaragePanels AddGaragePanels(const UiKit& kit, Engine::SceneObject& screen,
                             Game::Screens::SelectCarWindow* selection = nullptr);

// The gameplay scene's step: the room, and the panels in the car selection's window once it is there.
void AddGarage(GameplaySceneContext& context);

}  // namespace Game::Content

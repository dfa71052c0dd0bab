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

// The room behind the garage screen, far below the road: floor, walls, the turning platform with the
// car's place, the decorations of every garage level, the upgrade bursts, its camera and light.
// The room turns on when carWindow starts showing and off when mainWindow does; when either is null,
// the car selection and the main menu are looked up.
Game::Screens::GaradgeView& AddGarageRoom(Engine::SceneObject& root, Utils::UI::Window* carWindow = nullptr,
                                          Utils::UI::Window* mainWindow = nullptr);

// The garage screen's two panels, laid out in `screen` (its content, inactive while it is built):
// the car stats at the top, the production with its collect and upgrade buttons at the bottom.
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

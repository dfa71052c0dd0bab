#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/content/car_select_windows.h"
#include "game/content/gameplay_scene.h"
#include "game/content/garage_windows.h"
#include "game/content/hud_content.h"
#include "game/content/level_content.h"
#include "game/content/menu_windows.h"
#include "game/content/promo_square_content.h"
#include "game/content/result_windows.h"
#include "game/content/sounds_content.h"
#include "game/content/shop_windows.h"
#include "game/content/stage_windows.h"
#include "game/content/top_bar_windows.h"
#include "game/content/tournament_windows.h"
#include "game/content/ui_roots_content.h"
#include "game/duel/level/level_facade.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/screens/common/level_link.h"

namespace Game::Content {

namespace {

// A plain object at the scene's top that one content area fills.
Engine::SceneObject& ContentRoot(const char* name) { return Engine::SceneObject::Create(name); }

}  // namespace

std::vector<GameplaySceneStep> GameplaySceneSteps() {
  return {
      // Windows fade through the transitions manager, so it exists before any window.
      {"transitions", [](GameplaySceneContext&) {
         ContentRoot("TransitionsManager").AddComponent<Utils::TransitionsManager>();
       }},
      // Before the interface: the main canvas enters its first state, and state sounds play then.
      {"sounds", [](GameplaySceneContext&) { AddSoundsController(ContentRoot("Sounds")); }},
      {"ui roots", [](GameplaySceneContext&) { AddUiRoots(ContentRoot("UI")); }},
      // The level, its match and cars, the maps and traps, the camera rig.
      {"duel", [](GameplaySceneContext& context) { AddLevel(context); }},
      // The screens' view of the level, beside its facade, before any screen asks for it.
      {"screens link", [](GameplaySceneContext&) {
         if (auto* level = Engine::FindObjectOfType<Game::Level::LevelFacade>()) {
           level->GameObject().AddComponent<Game::Screens::LevelLink>();
         }
       }},
      // The in-match windows read the level when they are set up, so they come after it.
      {"hud", [](GameplaySceneContext& context) { AddHud(context.canvasRoot); }},
      // Over the in-match windows; the result screen over the menu.
      {"menu", [](GameplaySceneContext& context) { AddMenuWindows(context); }},
      {"promo square", [](GameplaySceneContext& context) { AddPromoSquare(context); }},
      {"result", [](GameplaySceneContext& context) { AddResultWindows(context); }},
      {"stage windows", [](GameplaySceneContext& context) { AddStageWindows(context.canvasRoot); }},
      {"tournament windows", [](GameplaySceneContext& context) { AddTournamentWindows(context.canvasRoot); }},
      {"car selection", [](GameplaySceneContext& context) { AddCarSelectWindows(context.canvasRoot); }},
      // The garage room, and its panels in the car selection's window when that is built before it.
      {"garage", [](GameplaySceneContext& context) { AddGarage(context); }},
      {"shop windows", [](GameplaySceneContext& context) { AddShopWindows(context.canvasRoot); }},
      // Its buttons open the shop and the car selection, so it comes after both.
      {"top bar", [](GameplaySceneContext& context) { AddTopBarWindows(context.canvasRoot); }},
  };
}

}  // namespace Game::Content

#pragma once

namespace Game::Content {

struct GameplaySceneContext;

// The menus' promotional square on the main menu: a small framed square whose raw image shows the
// promoted apps' videos, with its fade group and the controller that takes taps on it. Built after
// the main menu, on it, so that it comes and goes with the menu.
void AddPromoSquare(GameplaySceneContext& context);

}  // namespace Game::Content

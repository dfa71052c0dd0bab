/*
 * Passes scene registration on to the game's content code.
 */
#include "app/scene_table.h"

#include "game/content/gameplay_scene.h"

namespace RopeDuel {

void RegisterScenes() { Game::Content::RegisterGameScenes(); }

}  // namespace RopeDuel

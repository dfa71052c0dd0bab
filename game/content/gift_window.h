#pragma once

namespace Engine {
class SceneObject;
}

namespace Game::Content {

// The instant-boost gift the menu offers after a losing streak, laid out like the other screens: a
// dimmed window with a panel, its title, the refills' bolt with their number, and the take and the
// thank-you buttons, one shown at a time; the bolt flies to the boost bar's refill button.
void AddGiftWindow(Engine::SceneObject& canvasRoot);

}  // namespace Game::Content

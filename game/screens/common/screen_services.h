#pragma once

#include <string>

namespace Game::Player {
class PlayerFacade;
}

namespace Game::Screens {

// A localization key's text in the player's language; the key itself while there is no service.
std::string Localized(const std::string& key);

// The player of the loaded level, or null while no level is loaded.
::Game::Player::PlayerFacade* CurrentPlayer();

}  // namespace Game::Screens

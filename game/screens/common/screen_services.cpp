/*
 * Gives the screens translated text and the current player, checking at each call that the service
 * or level exists, so both can be asked before either is there.
 */
#include "game/screens/common/screen_services.h"

#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"
#include "game/duel/level/duel_level.h"

namespace Game::Screens {

std::string Localized(const std::string& key) {
  auto localization = ::Velmora::Core::Localization();
  return localization ? localization->GetString(key) : key;
}

::Game::Player::PlayerFacade* CurrentPlayer() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  return level ? level->Player() : nullptr;
}

}  // namespace Game::Screens

/*
 * Loads a trap setting and derives its name from the path: "a/b/pit" gives "pit", and a path
 * without a slash is used whole.
 */
#include "game/duel/traps/trap_load_setting.h"

namespace Game::Trap {

std::shared_ptr<TrapLoadSetting> TrapLoadSetting::Load(std::string_view resourcePath) {
  auto setting = std::make_shared<TrapLoadSetting>(::Engine::ConfigAssets::Load<TrapLoadSetting>(resourcePath));
  const auto slash = resourcePath.find_last_of('/');
  setting->name = std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
  return setting;
}

}  // namespace Game::Trap

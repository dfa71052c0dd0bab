#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/foundation/windows/window_singleton.h"

namespace Engine {
class InputField;
class Text;
}  // namespace Engine

namespace Game::Screens {

class TopBarSettings;

// The menus' top bar: cash and gem counters (the targets of every currency flight), the editable
// nickname and the settings list. Hidden during the start-of-fight fly-in.
class TopBarWindow : public ::Utils::UI::WindowSingleton<TopBarWindow> {
 public:
  static constexpr std::string_view CashTemplate = "{0}<sprite=0>";
  static constexpr std::string_view GemsTemplate = "{0}<sprite=1>";

  ::Engine::Ref<::Engine::Text> cashText;
  ::Engine::Ref<::Engine::Text> gemsText;
  ::Engine::Ref<::Engine::InputField> nicknameField;
  ::Engine::Ref<TopBarSettings> settings;

  ::Engine::Text* CashText() const { return cashText.Get(); }
  ::Engine::Text* GemsText() const { return gemsText.Get(); }

  void UpdateCash(std::int32_t cash);
  void UpdateGems(std::int32_t gems);
  void UpdateNickname();
  void NicknameChange(const std::string& text);
  void ValidateNickname(const std::string& text);
  // Pays at once, then flies the currency from the start position to its counter, which counts up.
  void PlayAddCoinsAnimation(std::int32_t coins, glm::vec3 startPosition);
  void PlayAddGemsAnimation(std::int32_t gems, glm::vec3 startPosition);
  // Flies coins already paid into the wallet from the start position to the cash counter, which
  // counts up to the wallet's total.
  void PlayPaidCoinsFlight(std::int32_t coins, glm::vec3 startPosition);

  static std::string CashText(std::int32_t cash);
  static std::string GemsText(std::int32_t gems);

 protected:
  void Init() override;
  void Start() override;

 private:
  ::Engine::Connection cashChanged_;
  ::Engine::Connection gemsChanged_;
  ::Engine::Connection nicknameEdited_;
  ::Engine::Connection nicknameChanged_;
  ::Engine::Connection played_;
  ::Engine::Connection restored_;
  ::Engine::Connection flyInStarted_;
  ::Engine::Connection flyInCompleted_;
};

}  // namespace Game::Screens

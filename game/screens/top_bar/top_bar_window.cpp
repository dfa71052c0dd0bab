/*
 * Keeps the cash, gem and nickname displays in step with the player's profile and runs the flights
 * that count a counter up. Init connects the wallet, name field, level and camera events to
 * handlers, and Start then writes the first values, because the events only report later changes.
 * Everything shown is read from the player at the time of use, and without a level or player the
 * counters read 0 and nickname edits are ignored.
 */
#include "game/screens/top_bar/top_bar_window.h"

#include "engine/scene/transform.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "framework/core/utility/format.h"
#include "game/duel/camera/start_camera_animation.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/widgets/currency_animation.h"
#include "game/screens/seams/screens_level.h"
#include "game/screens/top_bar/top_bar_settings.h"

namespace Game::Screens {

namespace {

::Game::Player::PlayerFacade* ThePlayer() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  return level ? level->Player() : nullptr;
}

void Write(const ::Engine::Ref<::Engine::Text>& text, const std::string& value) {
  if (auto* shown = text.Get()) shown->SetText(value);
}

// Pays through the wallet first (saved at once), then counts the counter up from the old total.
void FlyTo(const ::Engine::Ref<::Engine::Text>& counter, std::int32_t from, std::int32_t to, glm::vec3 start,
           ::UI::CurrencyAnimation::SpriteKind kind, std::string (*format)(std::int32_t),
           std::int32_t (*current)()) {
  auto* animation = ::UI::CurrencyAnimation::Instance();
  auto* target = counter.Get();
  // Without an animation or a counter the flight is skipped, but the counter, if there is one,
  // still gets the current total.
  if (!animation || !target) {
    Write(counter, format(current()));
    return;
  }
  // The callbacks hold copies of their captures because they can run after this call has returned.
  // The last one reads the wallet again instead of using `to`, so a total that changed during the
  // flight still ends up right.
  animation->PlayAnimation(
      from, to, start, target->Transform().Position(), [counter, format](std::int32_t value) { Write(counter, format(value)); },
      [counter, format, current] { Write(counter, format(current())); }, kind);
}

std::int32_t CurrentCash() {
  const auto* player = ThePlayer();
  return player ? player->Cash() : 0;
}

std::int32_t CurrentGems() {
  const auto* player = ThePlayer();
  return player ? player->Gems() : 0;
}

}  // namespace

std::string TopBarWindow::CashText(std::int32_t cash) { return ::Velmora::Utility::Format(CashTemplate, cash); }
std::string TopBarWindow::GemsText(std::int32_t gems) { return ::Velmora::Utility::Format(GemsTemplate, gems); }

void TopBarWindow::Init() {
  if (!settings) settings = GameObject().GetComponentInChildren<TopBarSettings>(true);
  // These connections are made once, here: the player has to exist by now for the counters to
  // follow the wallet.
  if (auto* player = ThePlayer()) {
    cashChanged_ = player->CashChanged.Connect([this](std::int32_t cash) { UpdateCash(cash); });
    gemsChanged_ = player->GemsChanged.Connect([this](std::int32_t gems) { UpdateGems(gems); });
  }
  if (auto* field = nicknameField.Get()) {
    // A nickname is shown as typed: markup in it is never interpreted.
    if (auto* label = field->textComponent.Get()) label->Settings().richText = false;
    // Each change while typing goes straight to the player, even an empty text; the end of the
    // edit is what replaces an empty name.
    nicknameEdited_ = field->onEndEdit.Connect([this](const std::string& text) { ValidateNickname(text); });
    nicknameChanged_ = field->onValueChanged.Connect([this](const std::string& text) { NicknameChange(text); });
  }
  if (auto* level = IScreensLevel::Instance()) {
    played_ = level->PlayedEvent().Connect([this] {
      if (auto* list = settings.Get()) list->Hide();
    });
  }
  if (auto* level = ::Game::Level::IDuelLevel::Instance()) {
    restored_ = level->RestoredEvent().Connect([this] {
      if (auto* list = settings.Get()) list->Show();
    });
  }
  flyInStarted_ = ::Game::Gameplay::StartCameraAnimation::AnimationStarted.Connect([this] { Hide(); });
  flyInCompleted_ = ::Game::Gameplay::StartCameraAnimation::AnimationCompleted.Connect([this] { Show(); });
}

void TopBarWindow::Start() {
  UpdateCash(CurrentCash());
  UpdateGems(CurrentGems());
  UpdateNickname();
}

void TopBarWindow::UpdateCash(std::int32_t cash) { Write(cashText, CashText(cash)); }

void TopBarWindow::UpdateGems(std::int32_t gems) { Write(gemsText, GemsText(gems)); }

void TopBarWindow::UpdateNickname() {
  const auto* player = ThePlayer();
  // Written without notifying, as a notification would run NicknameChange and send the player's
  // own name back to the player.
  if (auto* field = nicknameField.Get(); field && player) field->SetTextWithoutNotify(player->nickname());
}

void TopBarWindow::NicknameChange(const std::string& text) {
  if (auto* player = ThePlayer()) player->SetNickname(text);
}

void TopBarWindow::ValidateNickname(const std::string& text) {
  auto* player = ThePlayer();
  if (!player) return;
  // An empty name becomes the player's default one, and UpdateNickname then puts the stored name
  // back into the field.
  player->SetNickname(text.empty() ? player->DefaultNickName() : text);
  UpdateNickname();
}

void TopBarWindow::PlayAddCoinsAnimation(std::int32_t coins, glm::vec3 startPosition) {
  auto* player = ThePlayer();
  if (!player) return;
  player->AddCash(coins);
  PlayPaidCoinsFlight(coins, startPosition);
}

void TopBarWindow::PlayPaidCoinsFlight(std::int32_t coins, glm::vec3 startPosition) {
  // The coins are already in the wallet, so the start is found by subtracting: with 500 in the
  // wallet and 120 coins paid, the counter runs from 380 to 500.
  const std::int32_t cash = CurrentCash();
  // The function pointer parameter selects the static CashText(int32_t) here, not the getter of
  // the same name.
  FlyTo(cashText, cash - coins, cash, startPosition, ::UI::CurrencyAnimation::SpriteKind::Coin, &CashText, &CurrentCash);
}

void TopBarWindow::PlayAddGemsAnimation(std::int32_t gems, glm::vec3 startPosition) {
  auto* player = ThePlayer();
  if (!player) return;
  // Read before AddGems, since afterwards the old total to count from would be gone.
  const auto before = player->Gems();
  player->AddGems(gems);
  FlyTo(gemsText, before, before + gems, startPosition, ::UI::CurrencyAnimation::SpriteKind::Gem, &GemsText,
        &CurrentGems);
}

}  // namespace Game::Screens

/*
 * Presents a won fight's outcome as a newly won car or as the next stage, and hands control back
 * when the player leaves. ShowWindow chooses the view from the reward; unlocking or declining the
 * car leads into ShowStageCompleted, whose button runs Go, and Go restores the level before
 * raising the events. Both views share one button, with its current action held in next_. Whether
 * and when a car is offered for a video comes from remote values, read in Init or as soon as they
 * are ready.
 */
#include "game/screens/stage/stage_completed_window.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/console.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "framework/core/core.h"
#include "framework/localization/i_localization_service.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/level/level_config.h"
#include "game/duel/map/map_config.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/analytics/ads_analytics.h"
#include "game/foundation/remote/remote_config.h"
#include "game/screens/common/screen_services.h"
#include "game/screens/seams/screens_level.h"
#include "sdk/ads/rules/ads_config.h"

namespace Game::Screens {

namespace {

constexpr std::string_view kNoCarLoadSettingMessage = "No car load setting found! (";

void SetActive(const ::Engine::Ref<::Engine::SceneObject>& object, bool active) {
  if (auto* shown = object.Get()) shown->SetActive(active);
}

void ShowIcon(const ::Engine::Ref<::Engine::Image>& image, const std::string& icon) {
  auto* shown = image.Get();
  if (!shown || icon.empty()) return;
  if (auto sprite = ::Engine::Sprite::Load(icon)) shown->sprite = std::move(sprite);
}

std::string Lower(std::string text) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "true"/"false" in any letter case; an empty text keeps the value; absent or anything else: false.
void ReadFlag(std::string_view key, bool& field) {
  const auto text = ::Game::RemoteConfig::GetRemoteValue(key);
  if (text && text->empty()) return;
  // "TRUE" gives true, whereas "1" or "yes" gives false.
  field = text && Lower(*text) == "true";
}

// An integer; an empty text keeps the value; absent or anything else: 0.
void ReadCount(std::string_view key, std::int32_t& field) {
  const auto text = ::Game::RemoteConfig::GetRemoteValue(key);
  if (text && text->empty()) return;
  std::int32_t value = 0;
  // std::from_chars stops at the first character that does not fit, so "12abc" would pass as 12.
  // Writing the value back and comparing rejects that, and also "007", which comes back as "7". A
  // number too large for the type fails in the parse itself and gives 0.
  const bool parsed = text && std::from_chars(text->data(), text->data() + text->size(), value).ec == std::errc() &&
                      std::to_string(value) == *text;
  field = parsed ? value : 0;
}

std::shared_ptr<::Game::Car::CarLoadSetting> CarByName(std::string_view name) {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  const auto* shop = level ? level->Shop() : nullptr;
  auto car = shop ? shop->FindCar(name) : nullptr;
  // Logged for an unknown name and also when there is no level or shop to search.
  if (!car) ::Engine::Console::Error(std::string(kNoCarLoadSettingMessage) + std::string(name) + ")");
  return car;
}

bool IsLastOpponentNow() {
  const auto* level = ::Game::Level::IDuelLevel::Instance();
  return level && level->IsLastOpponentOfMapNow();
}

}  // namespace

void StageCompletedWindow::Init() {
  // The empty table is enough, since GetRemoteParameters ignores its argument and asks
  // RemoteConfig for each key.
  if (::Game::RemoteConfig::IsReady()) return GetRemoteParameters({});
  ::Game::RemoteConfig::RemoteConfigReady += ::Engine::Bind(this, &StageCompletedWindow::GetRemoteParameters);
  // Records that a subscription exists, so that it is removed once, either when the values arrive
  // or on destruction.
  waitingForRemote_ = true;
}

void StageCompletedWindow::OnDestroy() {
  // A window destroyed before the values arrive must leave the event, or the event would later
  // call into a destroyed object.
  if (waitingForRemote_) ::Game::RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &StageCompletedWindow::GetRemoteParameters);
  waitingForRemote_ = false;
  WindowSingleton::OnDestroy();
}

void StageCompletedWindow::GetRemoteParameters(const ::Velmora::Firebase::RemoteConfigTable&) {
  if (waitingForRemote_) ::Game::RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &StageCompletedWindow::GetRemoteParameters);
  waitingForRemote_ = false;
  ReadFlag(kUnlockByVideoKey, unlockBossByVideo);
  ReadCount(kRoomsCountKey, roomsToShowBossByVideo);
}

void StageCompletedWindow::SetNext(void (StageCompletedWindow::*action)()) {
  auto* button = nextButton.Get();
  if (!button) return;
  // next_ is the only place where the button's action is kept, so a new action takes over from the
  // previous one.
  next_ = button->onClick.Connect([this, action] { (this->*action)(); });
}

void StageCompletedWindow::SetCaption(const std::string& key) {
  if (auto* caption = buttonText.Get()) caption->SetText(Localized(key));
}

void StageCompletedWindow::PlayEffects() {
  if (auto* particles = effects.Get()) particles->Play();
}

// Opens nothing for a lost fight, nor for a win without a car unless it was against the map's last
// opponent. In those cases the window stays closed and raises neither of its events.
void StageCompletedWindow::ShowWindow(const ::Game::Car::RewardInfo& shown) {
  reward = shown;
  if (!reward.isWon) return;
  if (reward.newUnlockedCar.empty()) {
    if (IsLastOpponentNow()) ShowStageCompleted();
    return;
  }
  PlayEffects();
  const auto car = CarByName(reward.newUnlockedCar);
  // A car the shop does not know cannot be presented, so the player gets the next-stage view
  // instead.
  if (!car) return ShowStageCompleted();
  ShowIcon(mapImage, car->icon);
  SetActive(bossTag, true);
  Show();
  if (auto* description = descText.Get()) description->SetText(Localized(newCarToUnlockLocaleKey));
  auto* rooms = ::Game::Player::NameGenerator::Instance();
  const std::int32_t room = rooms ? rooms->RoomCounter() : 0;
  next_ = {};
  // Both conditions must hold. With a threshold of 3, room 2 gets the plain Go button, and so does
  // room 5 if the opponent is not the last of the map. Without a name generator the room counts as
  // 0, which still passes a threshold of 0.
  if (room >= roomsToShowBossByVideo && IsLastOpponentNow()) {
    SetNext(&StageCompletedWindow::UnlockCar);
    if (unlockBossByVideo) car->SetCanBeUnlockedByVideo(true);
    SetActive(unlockCarByAdObject, unlockBossByVideo);
    SetActive(normalUnlockObject, !unlockBossByVideo);
    SetCaption(nextLocaleKey);
  } else {
    SetNext(&StageCompletedWindow::Go);
    SetCaption(goLocaleKey);
  }
}

void StageCompletedWindow::ShowStageCompleted() {
  PlayEffects();
  if (auto* description = descText.Get()) description->SetText(Localized(newMapUnlockedLocaleKey));
  SetCaption(goLocaleKey);
  SetActive(unlockCarByAdObject, false);
  SetActive(normalUnlockObject, true);
  SetActive(bossTag, false);
  // The old action is dropped before the view changes and Go is attached only after Show, so the
  // button does nothing in between.
  next_ = {};
  auto* level = ::Game::Level::IDuelLevel::Instance();
  auto* current = level ? level->CurrentConfig() : nullptr;
  const auto* next = current ? current->nextConfig.Get() : nullptr;
  // Without a following config, or one with a map, the image keeps its current picture.
  if (next && next->MapConfig()) ShowIcon(mapImage, next->MapConfig()->mapIcon);
  Show();
  SetNext(&StageCompletedWindow::Go);
}

void StageCompletedWindow::Go() {
  // Disconnecting first means a second press while the window hides cannot restore the level
  // twice.
  next_ = {};
  if (auto* level = ::Game::Level::IDuelLevel::Instance()) level->Restore();
  Hide();
  // Raised after Restore, so listeners find the level already restored.
  Continued.Raise(reward);
  onContinue.Raise();
}

void StageCompletedWindow::UnlockCar() {
  const auto name = reward.newUnlockedCar;
  auto* level = ::Game::Level::IDuelLevel::Instance();
  // The car is added to the player before the switch to it, so the player already owns it when it
  // becomes the current one.
  if (auto* player = level ? level->Player() : nullptr) player->AddCar(name);
  if (auto* screens = IScreensLevel::Instance()) screens->ChangePlayerCar(name, false, nullptr);
  ::Game::Analytics::AdsAnalytics::SendNewCarUnlockedEvent(name);
  ShowStageCompleted();
}

void StageCompletedWindow::UnlockCarByAd() {
  ::Engine::Ref<StageCompletedWindow> self = this;
  AdsConfig::Instance().ShowVideoAd(
      VideoAdEnum::TryCar,
      [self] {
        if (self) SetActive(self->unlockCarByAdObject, false);
      },
      [self] {
        // Only this callback adds the car; the other two just hide the video offer or bring it
        // back.
        if (self) self->UnlockCar();
      },
      [self] {
        if (self) SetActive(self->unlockCarByAdObject, true);
      });
}

// Declining moves on to the next-stage view without adding the car.
void StageCompletedWindow::NoThansk() { ShowStageCompleted(); }

}  // namespace Game::Screens

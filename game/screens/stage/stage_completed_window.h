#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "framework/firebase/remote_config_table.h"
#include "game/duel/match/reward_info.h"
#include "game/foundation/windows/window_singleton.h"

namespace Engine {
class Button;
class Image;
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace Engine

namespace Game::Screens {

// After the reward screen of a won fight that ends a stage or wins a boss car: the next stage with
// its map, or the boss car, free or for a rewarded video. Leaving restores the level, which picks the
// next level and opponent.
class StageCompletedWindow : public ::Utils::UI::WindowSingleton<StageCompletedWindow> {
 public:
  static constexpr std::string_view kUnlockByVideoKey = "unlock_boss_by_rewarded_video";
  static constexpr std::string_view kRoomsCountKey = "unlock_boss_by_rewarded_video_rooms_count";

  std::string newMapUnlockedLocaleKey = "next_stage";
  std::string newCarToUnlockLocaleKey = "new_epic_car";
  std::string nextLocaleKey = "next";
  std::string goLocaleKey = "go";
  ::Engine::Ref<::Engine::Button> nextButton;
  ::Engine::Ref<::Engine::Text> buttonText;
  ::Engine::Ref<::Engine::Text> descText;
  ::Engine::Ref<::Engine::Image> mapImage;
  ::Engine::Ref<::Engine::ParticleSystem> effects;
  ::Engine::Ref<::Engine::SceneObject> unlockCarByAdObject;
  ::Engine::Ref<::Engine::SceneObject> normalUnlockObject;
  // The tag over a presented boss car; hidden on the next-stage view.
  ::Engine::Ref<::Engine::SceneObject> bossTag;
  ::Game::Car::RewardInfo reward;
  bool unlockBossByVideo = true;
  std::int32_t roomsToShowBossByVideo = 0;
  ::Engine::Event<const ::Game::Car::RewardInfo&> Continued;
  ::Engine::Event<> onContinue;

  void GetRemoteParameters(const ::Velmora::Firebase::RemoteConfigTable& values);
  void ShowWindow(const ::Game::Car::RewardInfo& shown);
  void ShowStageCompleted();
  void Go();
  void UnlockCar();
  void UnlockCarByAd();
  void NoThansk();

 protected:
  void Init() override;
  void OnDestroy() override;

 private:
  void SetNext(void (StageCompletedWindow::*action)());
  void SetCaption(const std::string& key);
  void PlayEffects();

  ::Engine::Connection next_;
  bool waitingForRemote_ = false;
};

}  // namespace Game::Screens

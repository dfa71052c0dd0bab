#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/level/level_config.h"
#include "game/foundation/singletons/scene_singleton.h"
#include "game/foundation/widgets/level_cash_source.h"

namespace Engine {
class SceneObject;
}

namespace Game::Car {
class CarFacade;
class CarObject;
}  // namespace Game::Car

namespace Game::Gameplay::Level::Maps {
struct MapConfig;
}

namespace Game::Rope {
class BoneRope;
}

namespace Game::Level {

class LevelStateMachine;

// The hub of the gameplay scene. It picks the current level and fight from the chain, has the
// maps loader bring in the map, loads both cars' models, places the finish line, prepares the
// fight's trap and says when the fight is ready. When a fight ends it plays the trap, waits for the
// loser to be trapped, breaks it and hands the rope to the wreck; afterwards it drives the next
// opponent in, or restores the scene for the next fight.
class LevelFacade : public ::Utils::SceneSingleton<LevelFacade>, public IDuelLevel, public ::UI::ILevelCashSource {
 public:
  static constexpr std::string_view kSavedConfigIndexKey = "sciDataName";
  static constexpr std::string_view kCurrentIdFormat = "{0} (map: {1}, opponent: {2})";
  // Followed by the name and ")".
  static constexpr std::string_view kNoCarLoadSettingMessage = "No car load setting found! (";
  static constexpr std::string_view kSpecialSkinMarker = "Special";
  // The next opponent drives in from this far behind its start.
  static constexpr float kDriveInDistance = 30.0f;

  // The facade itself, not the seam's lookup of the same object.
  using ::Utils::SceneSingleton<LevelFacade>::Instance;

  // Scene values.
  ::Engine::Ref<::Game::Player::PlayerFacade> player;
  ::Engine::Ref<::Game::Car::VersusManager> versusManager;
  ::Engine::Ref<::Game::Rope::BoneRope> rope;
  ::Engine::Ref<::Engine::SceneObject> finishLine;
  // Seconds the next opponent's car takes to drive in.
  float changeCarDuration = 1.5f;
  // Added to every finish position handed out.
  glm::vec3 startPositionOffset{0.0f};
  // Worn when the chosen skin is not owned; the one skin that stands for every car's special skin.
  std::shared_ptr<::Game::Car::CarSkin> defaultSkin;
  std::shared_ptr<::Game::Car::CarSkin> specialSkin;

  // Bindable: raised with the level when a fight is ready to play.
  ::Engine::Event<LevelConfig&> ConfigChanged;
  ::Engine::Event<> OpponentChanged;
  ::Engine::Event<> LevelFacadeStarted;
  ::Engine::Event<> Restored;
  // The player's or the opponent's model was swapped.
  ::Engine::Event<> CarChanged;
  // The requested skin, also when the default was applied instead.
  ::Engine::Event<const std::shared_ptr<::Game::Car::CarSkin>&> SkinChanged;
  ::Engine::Event<> MapAndOpponentSelected;

  // The level now played: chosen on first read (the championship level first after a restart
  // during a championship), then kept.
  LevelConfig* currentConfig();
  // The fight coming or just finished; null before the first selection.
  LevelConfig::Opponent* currentOpponent() const;
  LevelStateMachine* stateMachine() const { return stateMachine_.Get(); }

  // Saved under kSavedConfigIndexKey (default -1); read once and cached.
  std::int32_t SavedConfigIndex();
  void SetSavedConfigIndex(std::int32_t value);

  // 0 on the special level, else the current opponent's index.
  int CurrentMapChunkIndex() override;

  void SelectMapAndCar();
  void ChangeToNextOpponent();
  // Nothing for a car the player does not own unless the check is skipped.
  void ChangePlayerCar(std::string_view carName, bool ommitUnlockedRestriction = false);
  // The skin when owned, else the default skin; SkinChanged reports the requested one.
  void ChangePlayerSkin(const std::shared_ptr<::Game::Car::CarSkin>& skin);
  void ChangePlayerSkin(std::string_view skinName);
  // Null after the error line.
  std::shared_ptr<::Game::Car::CarLoadSetting> GetCarLoadSettingByName(std::string_view carName) const;
  void ChangeCar(::Game::Car::CarFacade& car, std::string_view carName);

  // What the duel reads of the level.
  bool IsConfigReady() const override { return isConfigReady_; }
  glm::vec3 CurrentFinishPosition() const override;
  glm::vec3 NextFinishPosition() const override;
  bool IsLastOpponentOfMapNow() const override;
  bool IsSpecialLevelNow() const override;
  bool IsCurrentOpponentBoss() const override;
  std::shared_ptr<::Game::Car::CarLoadSetting> CurrentOpponentCar() const override;
  int CurrentOpponentIndex() const override;
  std::string CurrentId() const override;
  std::optional<glm::vec3> CurrentEndingDistance() const override;
  void CompleteCurrentOpponent() override;
  std::shared_ptr<::Game::Car::CarSkin> DefaultSkin() const override { return defaultSkin; }
  ::Game::Shop::LevelShop* Shop() const override { return shop_.Get(); }
  ::Game::Player::PlayerFacade* Player() const override { return player.Get(); }
  ::Game::Car::VersusManager* VersusManager() const override { return versusManager.Get(); }
  void Restore() override;
  ::Engine::Event<>& MapAndOpponentSelectedEvent() override { return MapAndOpponentSelected; }
  LevelConfig* CurrentConfig() override { return currentConfig(); }
  ::Engine::Event<LevelConfig&>& ConfigChangedEvent() override { return ConfigChanged; }
  ::Engine::Event<>& RestoredEvent() override { return Restored; }
  std::optional<glm::vec3> LoserPosition() const override;

  // The currency flight follows the player's cash.
  ::Engine::Event<std::int32_t>* PlayerCashChanged() override;

 protected:
  // Base first; then the shop, the state machine and the subscriptions.
  void OnCreated() override;
  // Shows the loading window at once, selects, raises LevelFacadeStarted.
  void Start() override;
  void OnDestroy() override;

 private:
  // Selection.
  void AdvanceToNextLevel();
  void SelectOpponentCar();
  void PreloadOtherOpponents();
  void MapsLoaded();
  void MakeConfigReady();
  void ApplyMapLook(const ::Game::Gameplay::Level::Maps::MapConfig& map);
  void OnOpponentChangedCar(::Game::Car::CarObject& model);
  void OnPlayerChangedCar(::Game::Car::CarObject& model);
  void TryEnableRope();
  void DressOpponent(::Game::Car::CarObject& model, bool isBoss, std::int32_t seed);

  // The end of a fight.
  void OnEndingStarted(bool isPlayerWon);
  void OnCarGotTrapped(::Game::Car::CarFacade& car);
  void ChangeCarWithAnimation(::Game::Car::CarFacade& car, const std::shared_ptr<::Game::Car::CarLoadSetting>& setting,
                              std::int32_t seed, bool startLine);

  ::Engine::Ref<::Game::Shop::LevelShop> shop_;
  ::Engine::Ref<LevelStateMachine> stateMachine_;
  ::Engine::Ref<LevelConfig> currentConfig_;
  bool currentConfigChosen_ = false;
  int currentOpponentIndex_ = -1;
  bool isConfigReady_ = false;
  std::optional<std::int32_t> savedConfigIndex_;
  ::Engine::Connection endingStarted_;
  ::Engine::Connection playerCarChanged_;
  ::Engine::Connection opponentCarChanged_;
  ::Engine::Connection waitingForModel_;
  ::Engine::Connection loserTrapped_;
};

}  // namespace Game::Level

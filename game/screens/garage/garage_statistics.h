#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/windows/window_listener.h"
#include "game/screens/garage/server_time.h"

namespace Engine {
class Button;
class HttpClient;
struct HttpResult;
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Utils {
struct Transition;
}

namespace Game::Screens {

// The garage screen's production panel: coins and gems pile up by the server's clock while the game
// is closed, one period's yield at most, and the collect button pays the whole units out. Without a
// readable server time nothing grows and nothing can be collected.
class GarageStatistics : public ::Engine::Behaviour, public ::Utils::UI::IWindowListener {
 public:
  static constexpr std::string_view kShownBeforeKey = "garageViewShown";
  static constexpr std::string_view kCollectedCoinsKey = "garageViewCollectedCoins";
  static constexpr std::string_view kCollectedGemsKey = "garageViewCollectedGems";
  static constexpr std::string_view kCoinsProducedKey = "garageCoinsProduced";
  static constexpr std::string_view kGemsProducedKey = "garageGemsProduced";

  static constexpr std::string_view kBaseCoinsRemote = "garage_base_coins";
  static constexpr std::string_view kBaseGemsRemote = "garage_base_gems";
  static constexpr std::string_view kCoinsPerLevelRemote = "garage_coins_perLevel";
  static constexpr std::string_view kGemsPerLevelRemote = "garage_gems_perLevel";
  static constexpr std::string_view kDurationRemote = "garage_production_duration";

  GarageStatistics();
  GarageStatistics(const GarageStatistics& other);
  ~GarageStatistics() override;

  ::Engine::Ref<::Engine::Text> coinsToCollect;
  ::Engine::Ref<::Engine::Text> gemsToCollect;
  ::Engine::Ref<::Engine::Text> coinsProductionText;
  ::Engine::Ref<::Engine::Text> gemsProductionText;
  ::Engine::Ref<::Engine::Text> durationInHoursText;
  ::Engine::Ref<::Engine::SceneObject> connectedView;
  ::Engine::Ref<::Engine::SceneObject> notConnectedView;
  ::Engine::Ref<::Engine::Image> coinProductionProgress;
  ::Engine::Ref<::Engine::Image> gemProductionProgress;
  ::Engine::Ref<::Engine::Button> collectButton;
  ::Engine::Ref<::Engine::Button> upgradeButton;

  std::int32_t baseCoinProduction = 100;
  std::int32_t baseGemsProduction = 1;
  float coinsPerLevel = 50.0f;
  float gemsPerLevel = 0.5f;
  float notConnectedCheckFrequency = 1.0f;
  float connectedCheckFrequency = 10.0f;

  // Hours of one production period; a value of 0 or less is refused with a warning and the
  // period stays as it was.
  std::int32_t durationInHours() const { return durationInHours_; }
  void SetDurationInHours(std::int32_t hours);

  // Window listener.
  void OnInited() override {}
  void OnShow() override;
  void OnHide() override;

  void CollectCurrencies();
  void Redraw();
  void RedrawProducedCurrencies();
  void ReadRemoteValues(const std::map<std::string, std::string>& values);
  void GarageLevelChanged(std::int32_t level);
  void CheckInternetConnection();
  void StartInternetCheck();
  void OnConnectionChecked(bool isConnected);

  bool ShownBefore();
  void SetShownBefore();
  // None while the clock of that currency has not started (or its saved time was unreadable).
  std::optional<ServerInstant> lastCollectedCoinsTime();
  std::optional<ServerInstant> lastCollectedGemsTime();
  float coinsProduced();
  float gemsProduced();
  std::int32_t coinsProducedInt() { return WholeUnits(coinsProduced()); }
  std::int32_t gemsProducedInt() { return WholeUnits(gemsProduced()); }
  float productionCoinsMultiplier() { return ShareOfPeriod(lastCollectedCoinsTime()); }
  float productionGemsMultiplier() { return ShareOfPeriod(lastCollectedGemsTime()); }
  std::int32_t garageLevel() const;

  std::int32_t CoinsProduction() const { return coinsProduction_; }
  std::int32_t GemsProduction() const { return gemsProduction_; }
  bool IsConnected() const { return isConnected_; }
  std::optional<ServerInstant> ServerTimeNow() const { return serverTime_; }
  float PassedLocalSeconds() const { return passedLocalSeconds_; }

  // Yield per period: perLevel × level + base in single precision, to the nearest integer with
  // halves to even, kept within 0 .. the 32-bit maximum.
  static std::int32_t Production(float perLevel, std::int32_t base, std::int32_t level);

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void GetServerTime(std::function<void(bool)> onCompleted);
  bool ReadServerTime(const ::Engine::HttpResult& result);
  void StopRequest();
  void StopTimer();
  void StartTimer(float duration, bool connected);
  void StartClockWhereMissing();
  void SetConnectedViews(bool connected);
  float ShareOfPeriod(const std::optional<ServerInstant>& since) const;
  ServerInstant ServerNowWithLocal() const;
  static std::int32_t WholeUnits(float amount);
  void SetCoinsProduced(float value);
  void SetGemsProduced(float value);
  void SetLastCollectedCoinsTime(ServerInstant time);
  void SetLastCollectedGemsTime(ServerInstant time);

  std::int32_t durationInHours_ = 8;
  std::int32_t coinsProduction_ = 0;
  std::int32_t gemsProduction_ = 0;
  std::optional<ServerInstant> serverTime_;
  float passedLocalSeconds_ = 0.0f;
  bool isConnected_ = false;
  bool isVisible_ = false;
  std::unique_ptr<::Engine::HttpClient> http_;
  std::optional<std::uint64_t> pendingTransfer_;
  std::uint64_t checkGeneration_ = 0;
  std::shared_ptr<::Utils::Transition> timer_;

  std::optional<bool> shownBefore_;
  // Outer: loaded; inner: a readable time.
  std::optional<std::optional<ServerInstant>> lastCollectedCoins_;
  std::optional<std::optional<ServerInstant>> lastCollectedGems_;
  std::optional<float> coinsProduced_;
  std::optional<float> gemsProduced_;
  ::Engine::Connection levelChanged_;
  bool waitingForRemote_ = false;
};

}  // namespace Game::Screens

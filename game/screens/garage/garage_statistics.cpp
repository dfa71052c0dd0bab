/*
 * Works out how many coins and gems have piled up since each was last collected, shows them and
 * pays them out. A repeating check feeds it: a request brings the server time, OnConnectionChecked
 * decides what follows, and a timer starts the next request. Between two answers the timer adds
 * local seconds to the last server time. Amounts are recomputed from the saved collection times
 * rather than accumulated, so redrawing twice does no harm. Redraw sets the yields that
 * RedrawProducedCurrencies multiplies, and CollectCurrencies pays the amounts stored last.
 */
#include "game/screens/garage/garage_statistics.h"

#include <cmath>
#include <limits>

#include "engine/core/console.h"
#include "engine/net/http_client.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/utility/format.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/screens/common/remote_economy.h"
#include "game/screens/common/screen_services.h"
#include "game/screens/garage/garadge_view.h"
#include "game/screens/top_bar/top_bar_window.h"

namespace Game::Screens {

namespace {

constexpr std::string_view kPeriodRefused =
    "The garage production period of {0} hours is refused (it must be above 0); it stays {1} hours.";
constexpr std::string_view kNoPageMessage =
    "No server-time page is set (garage.serverTime): the garage produces nothing until one answers.";
constexpr std::string_view kCheckFailed = "The server-time check failed: {0}";
constexpr std::string_view kNotADate = "The server-time page answered \"{0}\", which is not a UTC time "
                                       "(yyyy-MM-ddTHH:mm:ssZ): it counts as not connected.";
constexpr std::string_view kNoTimers =
    "The garage production has no transitions manager in its scene: the server time is not asked again.";

void SetText(const ::Engine::Ref<::Engine::Text>& text, const std::string& value) {
  if (auto* shown = text.Get()) shown->SetText(value);
}

void SetInteractable(const ::Engine::Ref<::Engine::Button>& button, bool interactable) {
  if (auto* shown = button.Get()) shown->SetInteractable(interactable);
}

void SetFill(const ::Engine::Ref<::Engine::Image>& image, float fill) {
  if (auto* shown = image.Get()) shown->fillAmount = fill;
}

// None stands for a clock that has not started; StartClockWhereMissing later fills it in.
std::optional<ServerInstant> LoadTime(std::string_view key) {
  auto saved = ::UserDataManager::Instance().LoadDateTime(key);
  if (!saved) return std::nullopt;
  return ToServerInstant(*saved);
}

// A short text of a reply for a log line: the first line, at most 40 bytes.
std::string Excerpt(const std::string& body) {
  // Without a line break find_first_of gives npos, and substr then takes the whole body.
  std::string line = body.substr(0, body.find_first_of("\r\n"));
  if (line.size() > 40) line = line.substr(0, 40) + "...";
  for (char& c : line) {
    // The cast keeps bytes of 0x80 and above, as in UTF-8 text, from comparing as negative and
    // being replaced.
    if (static_cast<unsigned char>(c) < ' ') c = '?';
  }
  return line;
}

}  // namespace

// A copy takes the panel's scene values and starts with nothing running.
GarageStatistics::GarageStatistics(const GarageStatistics& other)
    : Behaviour(other),
      coinsToCollect(other.coinsToCollect),
      gemsToCollect(other.gemsToCollect),
      coinsProductionText(other.coinsProductionText),
      gemsProductionText(other.gemsProductionText),
      durationInHoursText(other.durationInHoursText),
      connectedView(other.connectedView),
      notConnectedView(other.notConnectedView),
      coinProductionProgress(other.coinProductionProgress),
      gemProductionProgress(other.gemProductionProgress),
      collectButton(other.collectButton),
      upgradeButton(other.upgradeButton),
      baseCoinProduction(other.baseCoinProduction),
      baseGemsProduction(other.baseGemsProduction),
      coinsPerLevel(other.coinsPerLevel),
      gemsPerLevel(other.gemsPerLevel),
      notConnectedCheckFrequency(other.notConnectedCheckFrequency),
      connectedCheckFrequency(other.connectedCheckFrequency),
      durationInHours_(other.durationInHours_) {}

// Defined here because http_ is a unique_ptr to a type the header only declares, and destroying it
// needs the full HttpClient.
GarageStatistics::GarageStatistics() = default;
GarageStatistics::~GarageStatistics() = default;

void GarageStatistics::SetDurationInHours(std::int32_t hours) {
  // ShareOfPeriod divides by the period, so zero must not get through.
  if (hours <= 0) {
    ::Engine::Console::Warning(::Velmora::Utility::Format(kPeriodRefused, hours, durationInHours_));
    return;
  }
  durationInHours_ = hours;
}

// Creation.

void GarageStatistics::Awake() {
  // Without a view there is nothing to follow, and garageLevel() answers 0.
  if (auto* view = GaradgeView::Instance()) {
    levelChanged_ = view->OnGaradgeLevelChanged.Connect(::Engine::Bind(this, &GarageStatistics::GarageLevelChanged));
  }
  SetText(durationInHoursText, std::to_string(durationInHours_));
  if (IsRemoteReady()) {
    ReadRemoteValues({});
  } else if (::Game::RemoteConfig::Service()) {
    ::Game::RemoteConfig::RemoteConfigReady += ::Engine::Bind(this, &GarageStatistics::ReadRemoteValues);
    // Remembers that the handler is attached, so that ReadRemoteValues or OnDestroy, whichever
    // comes first, detaches it.
    waitingForRemote_ = true;
  }
  // The first check does not wait for the window to be shown, so the production clocks can start
  // before the player opens the garage.
  CheckInternetConnection();
}

// The remote event and the level event both hold a binding to this object, so both are detached
// before it goes.
void GarageStatistics::OnDestroy() {
  if (waitingForRemote_) ::Game::RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &GarageStatistics::ReadRemoteValues);
  waitingForRemote_ = false;
  StopRequest();
  StopTimer();
  levelChanged_.Disconnect();
}

// The map is ignored: each value is read by its own key, which is why Awake can pass an empty one.
// Detaching first makes this a one-time handler.
void GarageStatistics::ReadRemoteValues(const std::map<std::string, std::string>&) {
  if (waitingForRemote_) ::Game::RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &GarageStatistics::ReadRemoteValues);
  waitingForRemote_ = false;
  ReadRemoteAmount(kBaseCoinsRemote, baseCoinProduction);
  ReadRemoteAmount(kBaseGemsRemote, baseGemsProduction);
  std::int32_t hours = durationInHours_;
  ReadRemotePeriod(kDurationRemote, hours);
  durationInHours_ = hours;
  ReadRemoteAmount(kCoinsPerLevelRemote, coinsPerLevel);
  ReadRemoteAmount(kGemsPerLevelRemote, gemsPerLevel);
  // The yields derive from the values just read, so they are computed again here.
  Redraw();
}

// Window listener.

void GarageStatistics::OnShow() {
  isVisible_ = true;
  Redraw();
  CheckInternetConnection();
}

void GarageStatistics::OnHide() {
  isVisible_ = false;
  // Until a first server time has started the clocks, the checks go on behind a hidden window.
  // After that a hidden panel needs none, and OnShow starts them again.
  if (!ShownBefore()) return;
  StopRequest();
  StopTimer();
}

// Yields and amounts.

std::int32_t GarageStatistics::Production(float perLevel, std::int32_t base, std::int32_t level) {
  // With 50 per level and a base of 100, level 3 yields 250 coins. With 0.5 per level and a base
  // of 1, level 1 gives 1.5 gems, rounded to 2, and level 3 gives 2.5, also rounded to 2.
  const float exact = perLevel * static_cast<float>(level) + static_cast<float>(base);
  // nearbyint rounds halves to even in the default rounding mode.
  const float rounded = std::nearbyint(exact);
  // Written as a negated comparison so that NaN ends up here too.
  if (!(rounded > 0.0f)) return 0;
  // As a float the 32-bit maximum becomes 2147483648, so anything that reaches it would overflow
  // the cast below.
  if (rounded >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

std::int32_t GarageStatistics::garageLevel() const {
  auto* view = GaradgeView::Instance();
  return view ? view->GaradgeLevel() : 0;
}

// The yields must be set before RedrawProducedCurrencies runs, since it multiplies them by the
// elapsed share of the period.
void GarageStatistics::Redraw() {
  const auto level = garageLevel();
  coinsProduction_ = Production(coinsPerLevel, baseCoinProduction, level);
  gemsProduction_ = Production(gemsPerLevel, baseGemsProduction, level);
  SetText(coinsProductionText, "+" + std::to_string(coinsProduction_));
  SetText(gemsProductionText, "+" + std::to_string(gemsProduction_));
  SetText(durationInHoursText, "/" + std::to_string(durationInHours_) + "H");
  RedrawProducedCurrencies();
}

void GarageStatistics::RedrawProducedCurrencies() {
  // Only the display is zeroed; the stored amounts and collection times stay, so the pile is back
  // with the next server time.
  if (!isConnected_) {
    SetFill(gemProductionProgress, 0.0f);
    SetFill(coinProductionProgress, 0.0f);
    SetText(coinsToCollect, "0");
    SetText(gemsToCollect, "0");
    SetInteractable(collectButton, false);
    SetInteractable(upgradeButton, false);
    return;
  }
  // With a yield of 100 coins and a quarter of the period gone, 25 is stored. The stored amount is
  // replaced, not added to.
  SetCoinsProduced(productionCoinsMultiplier() * static_cast<float>(coinsProduction_));
  SetGemsProduced(productionGemsMultiplier() * static_cast<float>(gemsProduction_));
  const auto coins = coinsProducedInt();
  const auto gems = gemsProducedInt();
  SetText(coinsToCollect, std::to_string(coins));
  SetText(gemsToCollect, std::to_string(gems));
  // One whole unit of either currency is enough, matching the two separate tests in
  // CollectCurrencies.
  SetInteractable(collectButton, coins >= 1 || gems >= 1);
  auto* view = GaradgeView::Instance();
  SetInteractable(upgradeButton, view && view->GaradgeLevel() < view->MaxLevel);
  // The bars show progress towards the next whole unit: 25.5 coins fill the coin bar to one half.
  SetFill(gemProductionProgress, std::fmod(gemsProduced(), 1.0f));
  SetFill(coinProductionProgress, std::fmod(coinsProduced(), 1.0f));
}

float GarageStatistics::ShareOfPeriod(const std::optional<ServerInstant>& since) const {
  // A clock that has not started, or a currency whose collection time is not known yet, yields
  // nothing until the next server time sets it.
  if (!since || !serverTime_) return 0.0f;
  // The server difference is in milliseconds and the local part in seconds. Over an 8-hour period,
  // 7190 seconds between server times plus 10 local seconds make 7200 / 28800 = 0.25.
  const double seconds = static_cast<double>(*serverTime_ - *since) / 1000.0 + passedLocalSeconds_;
  const float share = static_cast<float>(seconds) / (static_cast<float>(durationInHours_) * 3600.0f);
  // A collection time later than the current server time gives a negative share, which counts as
  // nothing.
  if (!(share > 0.0f)) return 0.0f;
  return share > 1.0f ? 1.0f : share;
}

std::int32_t GarageStatistics::WholeUnits(float amount) {
  // Rounds down, so 0.9 of a gem is not payable yet.
  const float whole = std::floor(amount);
  if (!(whole > 0.0f)) return 0;
  if (whole >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(whole);
}

// The caller must make sure serverTime_ is set. The local seconds are included so that time
// already paid for is not counted again after a collection.
ServerInstant GarageStatistics::ServerNowWithLocal() const {
  return *serverTime_ + static_cast<ServerInstant>(static_cast<double>(passedLocalSeconds_) * 1000.0);
}

void GarageStatistics::CollectCurrencies() {
  // Both the payout and the new collection time depend on a server time, so nothing happens
  // without one.
  if (!isConnected_ || !serverTime_) return;
  auto* bar = TopBarWindow::Instance();
  // Each currency is handled alone: one below a whole unit keeps its clock, so collecting 30 coins
  // does not cost the player 0.8 of a gem.
  if (const auto coins = coinsProducedInt(); coins >= 1) {
    const glm::vec3 from = coinsToCollect ? coinsToCollect->Transform().Position() : Transform().Position();
    // The amount goes either to the top bar or directly to the player, not to both.
    if (bar) {
      bar->PlayAddCoinsAnimation(coins, from);
    } else if (auto* player = CurrentPlayer()) {
      player->AddCash(coins);
    }
    SetLastCollectedCoinsTime(ServerNowWithLocal());
    // Clearing the stored amount at once makes a second call before the next redraw pay nothing.
    // The fraction goes as well: 2.7 coins pay 2 and start again from 0.
    SetCoinsProduced(0.0f);
  }
  if (const auto gems = gemsProducedInt(); gems >= 1) {
    const glm::vec3 from = gemsToCollect ? gemsToCollect->Transform().Position() : Transform().Position();
    if (bar) {
      bar->PlayAddGemsAnimation(gems, from);
    } else if (auto* player = CurrentPlayer()) {
      player->AddGems(gems);
    }
    SetLastCollectedGemsTime(ServerNowWithLocal());
    SetGemsProduced(0.0f);
  }
}

void GarageStatistics::GarageLevelChanged(std::int32_t) {
  // The pile so far is paid at the old rate before the new one applies.
  CollectCurrencies();
  // CollectCurrencies reads amounts stored under the old yield, so this must come after it.
  Redraw();
}

// The connection cycle.

void GarageStatistics::CheckInternetConnection() {
  // Only the views change; isConnected_ keeps the last answer until the new one arrives.
  SetConnectedViews(false);
  StartInternetCheck();
}

void GarageStatistics::StartInternetCheck() {
  // At most one check is under way; a new one replaces the old.
  StopRequest();
  GetServerTime([this](bool connected) { OnConnectionChecked(connected); });
}

void GarageStatistics::StopRequest() {
  // A check that stops takes its transfer with it, so a hung page holds no connection open, and
  // whatever that transfer still reports is ignored.
  ++checkGeneration_;
  if (pendingTransfer_ && http_) http_->Cancel(*pendingTransfer_);
  pendingTransfer_.reset();
}

void GarageStatistics::GetServerTime(std::function<void(bool)> onCompleted) {
  const auto address = ServerTimePage::Address();
  if (!address) {
    // Shared by all panels for the whole run, since the retry timer comes through here again and
    // again.
    static bool told = false;
    if (!told) ::Engine::Console::Info(kNoPageMessage);
    told = true;
    // Here the callback runs before GetServerTime returns, not later as with a real request.
    onCompleted(false);
    return;
  }
  if (!http_) http_ = std::make_unique<::Engine::HttpClient>();
  auto request = ::Engine::HttpRequest::Get(*address);
  request.timeout = ServerTimePage::Timeout();
  ::Engine::Ref<GarageStatistics> self = this;
  // StopRequest raises the counter, so a reply carrying an older number is dropped below. The Ref
  // covers a panel that was destroyed in the meantime.
  const auto generation = checkGeneration_;
  pendingTransfer_ = http_->Send(std::move(request), [self, generation, onCompleted](const ::Engine::HttpResult& result) {
    auto* panel = self.Get();
    if (!panel || panel->checkGeneration_ != generation) return;
    // The transfer is over, so its id is cleared before the callback and StopRequest will not try
    // to cancel it.
    panel->pendingTransfer_.reset();
    onCompleted(panel->ReadServerTime(result));
  });
}

bool GarageStatistics::ReadServerTime(const ::Engine::HttpResult& result) {
  if (!result.Ok()) {
    ::Engine::Console::Warning(::Velmora::Utility::Format(kCheckFailed, result.FailureText()));
    return false;
  }
  const auto parsed = ParseServerTime(result.body);
  if (!parsed) {
    ::Engine::Console::Warning(::Velmora::Utility::Format(kNotADate, Excerpt(result.body)));
    return false;
  }
  // Must be stored before true is returned, because OnConnectionChecked dereferences it. A failed
  // check leaves the previous time in place.
  serverTime_ = *parsed;
  return true;
}

void GarageStatistics::OnConnectionChecked(bool connected) {
  isConnected_ = connected;
  SetConnectedViews(connected);
  if (connected) {
    // On the very first answer both clocks start at the server's present, so production begins
    // from zero.
    if (!ShownBefore()) {
      SetLastCollectedCoinsTime(*serverTime_);
      SetLastCollectedGemsTime(*serverTime_);
      SetShownBefore();
    } else {
      StartClockWhereMissing();
    }
    if (!isVisible_) return;
    // The new server time already contains the seconds counted since the last one; keeping them
    // would count 10 seconds as 20.
    passedLocalSeconds_ = 0.0f;
    // Passed as a duration, so a larger value means fewer checks.
    StartTimer(connectedCheckFrequency, true);
  } else {
    // A hidden panel retries only while its clocks have never been started.
    if (ShownBefore() && !isVisible_) return;
    StartTimer(notConnectedCheckFrequency, false);
  }
}

// Covers a currency whose saved time could not be loaded although the panel has had a server time
// before.
void GarageStatistics::StartClockWhereMissing() {
  if (!lastCollectedCoinsTime()) SetLastCollectedCoinsTime(*serverTime_);
  if (!lastCollectedGemsTime()) SetLastCollectedGemsTime(*serverTime_);
}

void GarageStatistics::StartTimer(float duration, bool connected) {
  // Two timers at once would add the local seconds twice.
  StopTimer();
  auto* manager = ::Utils::TransitionsManager::Instance();
  if (!manager) {
    static bool told = false;
    if (!told) ::Engine::Console::Warning(kNoTimers);
    told = true;
    return;
  }
  ::Engine::Ref<GarageStatistics> self = this;
  auto onUpdate = [self, connected](float) {
    if (auto* panel = self.Get(); panel && connected) panel->passedLocalSeconds_ += ::Engine::Time::UnscaledDeltaTime();
  };
  auto onComplete = [self, connected] {
    auto* panel = self.Get();
    if (!panel) return;
    // The finished timer is forgotten before the next check, which may start a new one.
    panel->timer_.reset();
    if (connected) {
      // A routine check leaves the connected view up while it waits; the retry below goes through
      // the method that shows the other view.
      panel->StartInternetCheck();
    } else {
      panel->CheckInternetConnection();
    }
  };
  timer_ = manager->StartTransition(duration, std::move(onUpdate), std::move(onComplete));
}

void GarageStatistics::StopTimer() {
  if (!timer_) return;
  if (auto* manager = ::Utils::TransitionsManager::Instance()) manager->StopTransition(timer_);
  timer_.reset();
}

void GarageStatistics::SetConnectedViews(bool connected) {
  if (auto* view = connectedView.Get()) view->SetActive(connected);
  if (auto* view = notConnectedView.Get()) view->SetActive(!connected);
}

// A cancelled check reports nothing and so schedules no timer of its own.
void GarageStatistics::OnDisable() { StopRequest(); }

// Redrawing each frame lets the amounts grow between server answers as the timer adds local
// seconds.
void GarageStatistics::Update() {
  if (isConnected_) RedrawProducedCurrencies();
}

// Saved values.

bool GarageStatistics::ShownBefore() {
  // The flag records that a first server time has started the clocks, not that the window was
  // opened.
  if (!shownBefore_) shownBefore_ = ::UserDataManager::Instance().LoadBool(kShownBeforeKey, false);
  return *shownBefore_;
}

void GarageStatistics::SetShownBefore() {
  shownBefore_ = true;
  ::UserDataManager::Instance().Save(kShownBeforeKey, true);
}

std::optional<ServerInstant> GarageStatistics::lastCollectedCoinsTime() {
  // A missing time is cached too, as a set outer value with an empty inner one, so the saved data
  // is not asked again on every frame.
  if (!lastCollectedCoins_) lastCollectedCoins_ = LoadTime(kCollectedCoinsKey);
  return *lastCollectedCoins_;
}

std::optional<ServerInstant> GarageStatistics::lastCollectedGemsTime() {
  if (!lastCollectedGems_) lastCollectedGems_ = LoadTime(kCollectedGemsKey);
  return *lastCollectedGems_;
}

void GarageStatistics::SetLastCollectedCoinsTime(ServerInstant time) {
  // The inner optional is spelled out to mark the value as both loaded and readable. The cached
  // time keeps its milliseconds while the saved one drops them, so after a restart it can be up to
  // 999 ms earlier.
  lastCollectedCoins_ = std::optional<ServerInstant>(time);
  ::UserDataManager::Instance().Save(kCollectedCoinsKey, ToDateTime(time));
}

void GarageStatistics::SetLastCollectedGemsTime(ServerInstant time) {
  lastCollectedGems_ = std::optional<ServerInstant>(time);
  ::UserDataManager::Instance().Save(kCollectedGemsKey, ToDateTime(time));
}

float GarageStatistics::coinsProduced() {
  // The saved amount matters until the first connected redraw replaces it.
  if (!coinsProduced_) coinsProduced_ = ::UserDataManager::Instance().LoadFloat(kCoinsProducedKey, 0.0f);
  return *coinsProduced_;
}

float GarageStatistics::gemsProduced() {
  if (!gemsProduced_) gemsProduced_ = ::UserDataManager::Instance().LoadFloat(kGemsProducedKey, 0.0f);
  return *gemsProduced_;
}

void GarageStatistics::SetCoinsProduced(float value) {
  coinsProduced_ = value;
  ::UserDataManager::Instance().Save(kCoinsProducedKey, value);
}

void GarageStatistics::SetGemsProduced(float value) {
  gemsProduced_ = value;
  ::UserDataManager::Instance().Save(kGemsProducedKey, value);
}

}  // namespace Game::Screens

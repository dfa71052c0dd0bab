/*
 * Presents the result of a fight, pays the reward plain or multiplied for a video, and moves the
 * level on. OnEndingStarted picks the multiplier, ShowWindow later stores the reward and counts
 * the amounts up, and both ways of collecting end in Continue. The picked index is shared by all
 * windows of the run, while the list it points into can be replaced by remote values, so the two
 * are matched only when read. Count-up and button delay run as transitions whose handles are kept,
 * so that they can be stopped.
 */
#include "game/screens/result/complete_window.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/utility/format.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/analytics/event_sender.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/singletons/scene_instance.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/screens/common/remote_economy.h"
#include "game/screens/seams/screens_level.h"
#include "game/screens/stage/stage_completed_window.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "sdk/ads/rules/ads_config.h"

namespace Game::Screens {

namespace {

::Utils::SceneInstance<CompleteWindow> instance;
// Lives outside the window, so a window made later goes on from the last pick.
std::int32_t multiplierIndex = 0;
// Used when neither the configured text nor a remote value has given a list.
const std::vector<std::int32_t> kFallbackMultipliers{2, 3, 4, 5};

::Game::Player::PlayerFacade* ThePlayer() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  return level ? level->Player() : nullptr;
}

std::string Cash(std::int64_t value) { return ::Velmora::Utility::Format(CompleteWindow::CashTemplate, value); }

void Write(const ::Engine::Ref<::Engine::Text>& text, const std::string& value) {
  if (auto* shown = text.Get()) shown->SetText(value);
}

// Letter case does not matter but the whole text must match: "TRUE" is true, while "1" or "true"
// with a space after it gives no value.
std::optional<bool> ParseFlag(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

void SetGroup(const ::Engine::Ref<::Engine::CanvasGroup>& group, float alpha, bool interactable) {
  if (auto* shown = group.Get()) {
    shown->alpha = alpha;
    shown->interactable = interactable;
  }
}

}  // namespace

CompleteWindow* CompleteWindow::Instance() { return instance.Get(); }
std::int32_t CompleteWindow::rewardBonusMultiplierIndex() { return multiplierIndex; }
void CompleteWindow::ResetForNewProcess() { multiplierIndex = 0; }

void CompleteWindow::OnCreated() {
  Window::OnCreated();
  instance.Set(this);
}

// All or nothing: "2, 3,4" gives 2, 3 and 4, while "2,,4", "2,3x", a number too large for 32 bits
// or an empty text gives no list at all.
std::optional<std::vector<std::int32_t>> CompleteWindow::ParseMultipliers(std::string_view text) {
  std::vector<std::int32_t> values;
  std::size_t start = 0;
  // Running up to and including the size lets a closing comma produce one last empty entry, so
  // "2,3," is refused rather than read as two values.
  while (start <= text.size()) {
    const auto end = std::min(text.find(',', start), text.size());
    auto entry = text.substr(start, end - start);
    while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.front()))) entry.remove_prefix(1);
    while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.back()))) entry.remove_suffix(1);
    std::int32_t value = 0;
    const auto [rest, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    // Parsing stops at the first foreign character, so the end position has to be checked too;
    // otherwise "3x" would pass as 3.
    if (entry.empty() || error != std::errc() || rest != entry.data() + entry.size()) return std::nullopt;
    values.push_back(value);
    start = end + 1;
  }
  return values;
}

void CompleteWindow::Init() {
  if (auto* level = IScreensLevel::Instance()) {
    endingStarted_ = level->EndingStartedEvent().Connect([this](bool won) { OnEndingStarted(won); });
  }
  if (auto* level = ::Game::Level::IDuelLevel::Instance()) {
    restored_ = level->RestoredEvent().Connect([this] { OnLevelRestored(); });
  }
  // A text that cannot be parsed leaves the list empty, which RewardMultiplier later replaces with
  // the fallback.
  multiplierList = ParseMultipliers(multiplierListString).value_or(std::vector<std::int32_t>{});
  // The table argument is not used, as the values are looked up by key, so an empty one will do
  // here.
  if (IsRemoteReady()) return ReadRemoteValues({});
  ::Game::RemoteConfig::RemoteConfigReady += ::Engine::Bind(this, &CompleteWindow::ReadRemoteValues);
  // Remembers that the static event holds a handler bound to this window; it must be removed on
  // the first read or in OnDestroy, whichever comes first.
  waitingForRemote_ = true;
}

void CompleteWindow::OnDestroy() {
  if (waitingForRemote_) ::Game::RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &CompleteWindow::ReadRemoteValues);
  waitingForRemote_ = false;
  StopTransitions();
  multipierTween_.Kill();
  Window::OnDestroy();
}

void CompleteWindow::ReadRemoteValues(const ::Velmora::Firebase::RemoteConfigTable&) {
  if (waitingForRemote_) ::Game::RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &CompleteWindow::ReadRemoteValues);
  waitingForRemote_ = false;
  using ::Game::RemoteConfig;
  // Three cases: an empty text keeps the current setting, a missing value turns the delay off, and
  // a text that is no flag also turns it off.
  if (const auto text = RemoteConfig::GetRemoteValue(kShowDelayedButtonsKey); !(text && text->empty())) {
    showNormalButtonDelayed = text && ParseFlag(*text).value_or(false);
  }
  if (const auto text = RemoteConfig::GetRemoteValue(kMultipliersListKey); text && !text->empty()) {
    auto parsed = ParseMultipliers(*text);
    // One negative entry refuses the whole list with a warning, and zero is allowed. A text that
    // cannot be parsed keeps the current list without a warning.
    const bool negative = parsed && std::any_of(parsed->begin(), parsed->end(), [](std::int32_t value) { return value < 0; });
    if (negative) {
      ::Engine::Console::Warning("Remote value \"" + std::string(kMultipliersListKey) + "\" = \"" + *text +
                                 "\" is refused (a multiplier below 0); the current list stays.");
    } else if (parsed) {
      multiplierList = std::move(*parsed);
    }
  }
  // Unlike the delay flag, a missing value keeps the current setting here.
  if (const auto text = RemoteConfig::GetRemoteValue(kPickRandomKey); text && !text->empty()) {
    pickRandomMultiplier = ParseFlag(*text).value_or(false);
  }
}

std::int32_t CompleteWindow::RewardMultiplier() {
  if (multiplierList.empty()) multiplierList = kFallbackMultipliers;
  const auto count = static_cast<std::int32_t>(multiplierList.size());
  // The index may have been picked for a longer list: 3 picked from four entries reads entry 1
  // once the list has two. The second remainder keeps a negative index in range as well, so -1 of
  // four becomes 3.
  return multiplierList[static_cast<std::size_t>((multiplierIndex % count + count) % count)];
}

// Remote factors have no upper limit here, hence SaturatedProduct in place of a plain 32-bit
// multiplication.
std::int32_t CompleteWindow::MultipliedReward() { return SaturatedProduct(reward.totalReward, RewardMultiplier()); }

void CompleteWindow::HideBooster() {
  auto* level = IScreensLevel::Instance();
  if (auto* booster = level ? level->BoosterWindow() : nullptr) booster->Hide();
}

void CompleteWindow::OnEndingStarted(bool isPlayerWon) {
  // An empty list counts as one entry, so the range for the random pick is not empty and the
  // rotation returns to 0.
  const auto count = static_cast<std::int32_t>(std::max<std::size_t>(multiplierList.size(), 1));
  if (pickRandomMultiplier) {
    multiplierIndex = ::Engine::Random::Range(0, count);
  } else {
    // The step comes before use: from 0 with four entries, the endings take entries 1, 2, 3 and
    // then 0.
    multiplierIndex = multiplierIndex + 1 >= count ? 0 : multiplierIndex + 1;
  }
  if (auto* background = bgImage.Get()) background->sprite = isPlayerWon ? winBgSprite : loseBgSprite;
  // After a loss the booster goes at once; after a win it stays through the ending until
  // ShowWindow hides it.
  if (!isPlayerWon) HideBooster();
}

void CompleteWindow::ShowWindow(const ::Game::Car::RewardInfo& shown) {
  // Copied first, because the count-up, the video callbacks and Continue all read this member
  // later.
  reward = shown;
  Show();
  if (reward.isWon) HideBooster();
  Write(bonusCashMultiplierText, ::Velmora::Utility::Format(kMultiplierFormat, RewardMultiplier()));
  StartCountUp();
  ShowNormalButton();
}

void CompleteWindow::StopTransitions() {
  auto* transitions = ::Utils::TransitionsManager::Instance();
  if (!transitions) return;
  for (auto* running : {&countUp_, &normalButtonDelay_, &normalButtonFade_}) {
    transitions->StopTransition(*running);
    running->reset();
  }
}

void CompleteWindow::StartCountUp() {
  // The targets are captured as values, so a running count-up keeps its amounts even if the reward
  // changes.
  const std::int64_t bonus = reward.bonusReward;
  const std::int64_t match = reward.matchReward;
  const std::int64_t total = reward.totalReward;
  const std::int64_t multiplied = MultipliedReward();
  ::Engine::Ref<CompleteWindow> self = this;
  const auto show = [self, bonus, match, total, multiplied](float progress) {
    if (!self) return;
    const double p = std::clamp(static_cast<double>(progress), 0.0, 1.0);
    // Fractions are cut off: a target of 75 at half progress shows 37. At full progress the exact
    // target appears.
    const auto at = [p](std::int64_t target) { return static_cast<std::int64_t>(std::trunc(static_cast<double>(target) * p)); };
    Write(self->bonusRewardText, Cash(at(bonus)));
    Write(self->matchRewardText, Cash(at(match)));
    Write(self->restartButtonText, Cash(at(total)));
    Write(self->adRewardButtonText, Cash(at(multiplied)));
  };
  auto* transitions = ::Utils::TransitionsManager::Instance();
  // Without a transitions manager the final amounts are written at once.
  if (!transitions) return show(1.0f);
  transitions->StopTransition(countUp_);
  // The closing call writes progress 1 itself, so the exact sums do not depend on where the last
  // step lands.
  countUp_ = transitions->StartTransition(kCountUpSeconds, show, [show] { show(1.0f); });
}

void CompleteWindow::ShowNormalButton() {
  auto* transitions = ::Utils::TransitionsManager::Instance();
  // With no manager nothing could fade the button in later, so it is shown ready for use even when
  // a delay is wanted.
  if (!showNormalButtonDelayed || !transitions) return SetGroup(normalButtonCanvasGroup, 1.0f, true);
  SetGroup(normalButtonCanvasGroup, 0.0f, false);
  ::Engine::Ref<CompleteWindow> self = this;
  transitions->StopTransition(normalButtonDelay_);
  // The delay may be over while the fade it started is still running, so both have to be stopped
  // before a new round.
  transitions->StopTransition(normalButtonFade_);
  normalButtonDelay_ = transitions->StartTransition(normalButtonShowDelay, nullptr, [self] {
    auto* manager = ::Utils::TransitionsManager::Instance();
    if (!self || !manager) return;
    // The handle is stored on the window, so StopTransitions also reaches a fade begun after the
    // delay.
    self->normalButtonFade_ = manager->StartTransition(
        kNormalButtonFadeSeconds,
        [self](float progress) {
          if (auto* group = self ? self->normalButtonCanvasGroup.Get() : nullptr) group->alpha = progress;
        },
        [self] {
          if (auto* group = self ? self->normalButtonCanvasGroup.Get() : nullptr) {
            group->alpha = 1.0f;
            // The button accepts presses only once the fade is complete.
            group->interactable = true;
          }
        });
  });
}

void CompleteWindow::WatchAd() {
  ::Engine::Ref<CompleteWindow> self = this;
  // The three callbacks hide the window, pay the multiplied reward, or bring the window back when
  // no reward is given. They hold a Ref because the video can outlast the window.
  AdsConfig::Instance().ShowVideoAd(
      VideoAdEnum::RewardMultiplier,
      [self] {
        if (self) self->Hide();
      },
      [self] {
        if (!self) return;
        self->Continue(self->MultipliedReward());
        if (auto* level = IScreensLevel::Instance()) level->AddContinueAdWatched();
        self->SendVideoWatchedEvent();
      },
      [self] {
        // Show rather than ShowWindow, so the stored reward stays and neither the count-up nor the
        // button delay starts again.
        if (self) self->Show();
      });
}

void CompleteWindow::GetStandardReward() { Continue(reward.totalReward); }

void CompleteWindow::Continue(std::int32_t cash) {
  // Paid before the branches below, so the early return to the stage window does not skip the
  // cash.
  PlayAddCoinsAnimation(cash);
  Hide();
  auto* level = ::Game::Level::IDuelLevel::Instance();
  auto* screens = IScreensLevel::Instance();
  if (reward.isWon) {
    const bool endsStage = level && level->IsLastOpponentOfMapNow();
    // The last opponent of a map or a newly unlocked car hands over to the stage window. The
    // opponent is not changed and Continued is not raised on this path.
    if (endsStage || !reward.newUnlockedCar.empty()) {
      HideBooster();
      if (auto* stage = StageCompletedWindow::Instance()) stage->ShowWindow(reward);
      return;
    }
    // An ordinary win moves on to the next opponent, while a win on a special level restores the
    // level instead.
    if (!(level && level->IsSpecialLevelNow())) {
      if (screens) {
        screens->SetLevelTrigger("Change Opponent");
        screens->ChangeToNextOpponent();
      }
    } else {
      if (screens) screens->SetLevelTrigger("Continue");
      if (level) level->Restore();
    }
  } else {
    if (level) level->Restore();
    if (screens) screens->SetLevelTrigger("Continue");
  }
  // Raised last, after the level has been told to move on; the main menu listens to it to show
  // itself on special levels.
  Continued.Raise(reward);
}

void CompleteWindow::PlayAddCoinsAnimation(std::int32_t coins) {
  const glm::vec3 start = normalButtonCanvasGroup ? normalButtonCanvasGroup->Transform().Position() : Transform().Position();
  // With a top bar the coins are handed to it, and AddCash is reached only without one, so the two
  // ways do not both run.
  if (auto* bar = TopBarWindow::Instance()) return bar->PlayAddCoinsAnimation(coins, start);
  if (auto* player = ThePlayer()) player->AddCash(coins);
}

void CompleteWindow::SendVideoWatchedEvent() {
  const auto* level = ::Game::Level::IDuelLevel::Instance();
  ::Game::Analytics::EventSender::Track(kVideoWatchedEvent, {{"level_id", level ? level->CurrentId() : std::string()}});
}

void CompleteWindow::OnLevelRestored() {
  Hide();
  HideBooster();
}

void CompleteWindow::OnShown() {
  // A second showing without a hiding in between would otherwise leave two pulses on the same
  // badge.
  multipierTween_.Kill();
  auto* badge = multiplier.Get();
  if (!badge) return;
  badge->SetLocalScale(glm::vec3(1.0f));
  ::Engine::Ref<::Engine::Image> image = multiplierImage;
  if (image) image->color = multiplierStartColor;
  const auto endColor = multiplierEndColor;
  // Growth and tint run together and swing back and forth without end, so the pulse lasts until it
  // is killed on hiding, on destruction or by the next showing.
  multipierTween_ = ::Engine::Sequence::Create()
                        .Append(::Engine::Tween::Scale(*badge, multiplierScale, multiplierDuration))
                        .Join(::Engine::Tween::To([image] { return image ? image->color : ::Engine::Color::White(); },
                                                  [image](::Engine::Color color) {
                                                    if (auto* tinted = image.Get()) tinted->color = color;
                                                  },
                                                  endColor, multiplierDuration))
                        .SetLoops(-1, ::Engine::LoopType::Yoyo)
                        .SetTarget(*badge);
}

void CompleteWindow::OnHidden() { StopPulse(); }

void CompleteWindow::StopPulse() {
  multipierTween_.Kill();
  // Killing the tween leaves the badge at whatever size it had, so the scale is set back; the
  // colour is reset at the next showing.
  if (auto* badge = multiplier.Get()) badge->SetLocalScale(glm::vec3(1.0f));
}

}  // namespace Game::Screens

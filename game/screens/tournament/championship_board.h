#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"

namespace Game::Screens {

// The championship's eight-seat knock-out. The player meets the championship level's three
// opponents in the quarter-final, the semi-final and the final; fillers fill the other seats and
// their matches are decided here. Each card is saved on its own, so the table survives a restart.
class ChampionshipBoard {
 public:
  static constexpr std::string_view kTableGeneratedKey = "ChampionshipBoard_TableGenerated";
  // Each card's record is saved under its name followed by this.
  static constexpr std::string_view kSlotKeySuffix = "_championship_slot";
  static constexpr std::string_view kWinView = "WinView";
  static constexpr int kSeats = 8;
  static constexpr int kMatches = 7;
  static constexpr int kPlaces = 14;
  static constexpr float kInActiveAlpha = 0.25f;

  struct Card {
    std::string name;  // identifies the card's record
    std::string nickName;
    bool isPlayer = false;
    bool isOpponent = false;
    std::string parentName;
  };

  // The matches in bracket order (four quarter-finals, two semi-finals, the final), each with its
  // two places (slot A, slot B) and the match its winner moves to (-1 for the final).
  struct Match {
    int slotA = 0;
    int slotB = 0;
    int nextMatch = -1;
  };

  ChampionshipBoard();

  // Scene values: how long the won final's animation runs before the chest opens.
  float completedDuration = 1.0f;
  // Decides a match of two fillers (a uniform value in [0, 1]); the shared generator when empty.
  std::function<float()> randomValue;
  // What the won final does outside the board; each may be empty.
  std::function<void(float)> playerReachedTopAnimationStarted;
  std::function<void()> playerReachedTop;
  std::function<void()> completeChampionships;
  // The opponents' cars for the coming championship match, after the table is in place.
  std::function<void()> prepareChampionships;

  // Saved; read once and cached.
  bool TableGenerated();
  void SetTableGenerated(bool value);

  // The player won a championship match (set at its ending).
  void PlayerWonMatch() { needAvansRefresh_ = true; }

  // The window shows the bracket. finalJustWon: the level's last opponent was just beaten. Loads
  // or generates the table, advances the winners once after a won match, or starts the win
  // animation after the final.
  void Activate(bool finalJustWon, const std::vector<std::string>& opponents, const std::string& playerNickname,
                const std::function<std::string()>& randomName);
  void GenerateTable(const std::vector<std::string>& opponents, const std::string& playerNickname,
                     const std::function<std::string()>& randomName, ::Engine::Random::Generator& generator);
  void LoadTable();
  void AvansPlayers(int match);
  // The win animation's time.
  void Step(float dt);

  const std::vector<Card>& Cards() const { return cards_; }
  const std::array<Match, kMatches>& Matches() const { return matches_; }
  static std::string PlaceName(int place);
  // The card that is first in the place, or -1.
  int CardIn(std::string_view placeName) const;
  int CardInPlace(int place) const { return CardIn(PlaceName(place)); }
  // 1, or the finished match's dimmed opacity when it keeps a single card.
  float MatchOpacity(int match) const;
  bool OkButtonShown() const { return okButtonShown_; }
  void RewardCollected() { okButtonShown_ = true; }

 private:
  void SaveCard(Card& card);
  void LoadCard(Card& card);
  void MoveCard(Card& card, std::string_view placeName);
  void PlayWinAnimation();
  void ReachedTop();
  float RandomValue() const;

  std::vector<Card> cards_;
  std::array<Match, kMatches> matches_{};
  std::optional<bool> tableGenerated_;
  bool needAvansRefresh_ = false;
  bool okButtonShown_ = true;
  std::optional<float> winAnimation_;
};

}  // namespace Game::Screens

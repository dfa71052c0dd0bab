/*
 * Runs an eight-card knock-out whose state is the place name held by each card. Activate is the
 * entry point: it generates a table or loads the saved one, and after a won match it either
 * advances the winners or starts the win animation. Moves go through MoveCard, which saves the
 * card at once, while a separate saved flag tells whether a table exists. Step must be called with
 * the frame time for the win animation to reach ReachedTop, which clears that flag so that the
 * next Activate builds a new table.
 */
#include "game/screens/tournament/championship_board.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "game/foundation/data/user_data_manager.h"

namespace Game::Screens {

namespace {

std::string SlotKey(const std::string& cardName) { return cardName + std::string(ChampionshipBoard::kSlotKeySuffix); }

}  // namespace

ChampionshipBoard::ChampionshipBoard() {
  for (int seat = 0; seat < kSeats; ++seat) cards_.push_back(Card{.name = "ChampionshipSlot" + std::to_string(seat)});
  for (int m = 0; m < kMatches; ++m) {
    // Match m owns places 2m and 2m+1, so seven matches use places 0 to 13. Winners of matches 0
    // and 1 go to match 4, of 2 and 3 to match 5, of 4 and 5 to match 6, and match 6 has no next
    // one.
    matches_[static_cast<std::size_t>(m)] = Match{2 * m, 2 * m + 1, m < 6 ? 4 + m / 2 : -1};
  }
}

std::string ChampionshipBoard::PlaceName(int place) { return "ChampionshipPlace" + std::to_string(place); }

bool ChampionshipBoard::TableGenerated() {
  if (!tableGenerated_) tableGenerated_ = UserDataManager::Instance().LoadBool(kTableGeneratedKey, false);
  return *tableGenerated_;
}

void ChampionshipBoard::SetTableGenerated(bool value) {
  tableGenerated_ = value;
  UserDataManager::Instance().Save(kTableGeneratedKey, value);
}

float ChampionshipBoard::RandomValue() const { return randomValue ? randomValue() : ::Engine::Random::Value(); }

int ChampionshipBoard::CardIn(std::string_view placeName) const {
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    // The lowest card index wins if several cards name the same place.
    if (cards_[i].parentName == placeName) return static_cast<int>(i);
  }
  return -1;
}

float ChampionshipBoard::MatchOpacity(int match) const {
  const Match& m = matches_[static_cast<std::size_t>(match)];
  const bool a = CardInPlace(m.slotA) >= 0;
  const bool b = CardInPlace(m.slotB) >= 0;
  // Dimmed only when exactly one card is left, as when the winner has moved on and the loser
  // stays. Two cards or none give full opacity.
  return a != b ? kInActiveAlpha : 1.0f;
}

void ChampionshipBoard::SaveCard(Card& card) {
  nlohmann::ordered_json record;
  record["isPlayer"] = card.isPlayer;
  record["isOpponent"] = card.isOpponent;
  record["nickName"] = card.nickName;
  record["parentName"] = card.parentName;
  UserDataManager::Instance().Save(SlotKey(card.name), record.dump());
}

void ChampionshipBoard::LoadCard(Card& card) {
  const std::string key = SlotKey(card.name);
  const std::string text = UserDataManager::Instance().LoadString(key, "");
  if (text.empty()) return;
  // Parsing without exceptions turns broken text into a discarded value, which the object check
  // below rejects before the card is touched.
  const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (!record.is_object()) {
    ::Engine::Console::Warning("ChampionshipBoard: the saved card \"" + key + "\" does not parse; it stays as it is");
    return;
  }
  // A field that is missing or of another type falls back to the card's present value, so a
  // partial record changes only what it holds.
  const auto flag = [&](const char* field, bool fallback) {
    const auto it = record.find(field);
    return it != record.end() && it->is_boolean() ? it->get<bool>() : fallback;
  };
  const auto text_of = [&](const char* field, const std::string& fallback) {
    const auto it = record.find(field);
    return it != record.end() && it->is_string() ? it->get<std::string>() : fallback;
  };
  card.isPlayer = flag("isPlayer", card.isPlayer);
  card.isOpponent = flag("isOpponent", card.isOpponent);
  card.nickName = text_of("nickName", card.nickName);
  card.parentName = text_of("parentName", card.parentName);
}

void ChampionshipBoard::MoveCard(Card& card, std::string_view placeName) {
  card.parentName = std::string(placeName);
  SaveCard(card);
}

void ChampionshipBoard::GenerateTable(const std::vector<std::string>& opponents, const std::string& playerNickname,
                                      const std::function<std::string()>& randomName,
                                      ::Engine::Random::Generator& generator) {
  // A short opponents list is allowed: the seats without a name get an empty nickname but are
  // still marked as opponents.
  const auto opponent = [&](std::size_t i) { return i < opponents.size() ? opponents[i] : std::string(); };
  const auto put = [&](int seat, std::string nick, bool isPlayer, bool isOpponent) {
    Card& card = cards_[static_cast<std::size_t>(seat)];
    card.nickName = std::move(nick);
    card.isPlayer = isPlayer;
    card.isOpponent = isOpponent;
    SaveCard(card);
  };
  // Every seat starts as a filler; the player and the three opponents then overwrite four of them,
  // flags included.
  for (int seat = 0; seat < kSeats; ++seat) put(seat, randomName ? randomName() : std::string(), false, false);
  const int p = generator.Range(0, kSeats);
  put(p, playerNickname, true, false);
  // Flipping the lowest bit gives the other seat of the same pair. With p = 5 the first opponent
  // sits in 4, pairStart is (2 ^ 1) * 2 = 6, so the second gets 6 or 7, and halfStart is 0, so the
  // third gets one of 0 to 3. These ranges never overlap, so no opponent replaces another or the
  // player.
  put(p ^ 1, opponent(0), false, true);
  // The second opponent waits in the other pair of the player's half, the third in the other half.
  const int pairStart = (p / 2 ^ 1) * 2;
  put(generator.Range(pairStart, pairStart + 2), opponent(1), false, true);
  const int halfStart = p < 4 ? 4 : 0;
  put(generator.Range(halfStart, halfStart + 4), opponent(2), false, true);
  for (int seat = 0; seat < kSeats; ++seat) MoveCard(cards_[static_cast<std::size_t>(seat)], PlaceName(seat));
  // Set last, after each card has been saved in its place: a stop before this leaves the flag
  // unset, and the next Activate generates the table again.
  SetTableGenerated(true);
}

void ChampionshipBoard::LoadTable() {
  for (Card& card : cards_) {
    // LoadCard overwrites the place directly, so the old one is put back until the saved name
    // proves to be the win view or one of the board's places.
    const std::string before = card.parentName;
    LoadCard(card);
    const std::string wanted = card.parentName;
    card.parentName = before;
    bool known = wanted == kWinView;
    for (int place = 0; place < kPlaces && !known; ++place) known = wanted == PlaceName(place);
    // A card whose saved place is not on the board stays where it stood.
    if (known) {
      card.parentName = wanted;
    } else if (!wanted.empty()) {
      ::Engine::Console::Warning("ChampionshipBoard: no place named \"" + wanted + "\"; the card stays where it is");
    }
  }
}

void ChampionshipBoard::AvansPlayers(int match) {
  const Match& m = matches_[static_cast<std::size_t>(match)];
  const int a = CardInPlace(m.slotA);
  const int b = CardInPlace(m.slotB);
  // A match with a missing card is not played, which also keeps a finished match from advancing
  // its remaining loser. The final has no next match and is settled by PlayWinAnimation instead.
  if (a < 0 || b < 0 || m.nextMatch < 0) return;
  const Card& cardA = cards_[static_cast<std::size_t>(a)];
  const Card& cardB = cards_[static_cast<std::size_t>(b)];
  int winner;
  // The player is tested first and so also beats an opponent; an opponent beats a filler; only two
  // fillers are left to chance, where exactly 0.5 goes to slot B.
  if (cardA.isPlayer || cardB.isPlayer) {
    winner = cardA.isPlayer ? a : b;
  } else if (cardA.isOpponent || cardB.isOpponent) {
    winner = cardA.isOpponent ? a : b;
  } else {
    winner = RandomValue() > 0.5f ? a : b;
  }
  const Match& next = matches_[static_cast<std::size_t>(m.nextMatch)];
  // Slot B fills first, then slot A. The winner of match 2 goes to match 5, to place 11 if it is
  // free and otherwise to place 10; with both taken the card stays put.
  if (CardInPlace(next.slotB) < 0) {
    MoveCard(cards_[static_cast<std::size_t>(winner)], PlaceName(next.slotB));
  } else if (CardInPlace(next.slotA) < 0) {
    MoveCard(cards_[static_cast<std::size_t>(winner)], PlaceName(next.slotA));
  }
}

void ChampionshipBoard::Activate(bool finalJustWon, const std::vector<std::string>& opponents,
                                 const std::string& playerNickname, const std::function<std::string()>& randomName) {
  if (TableGenerated()) {
    LoadTable();
    if (needAvansRefresh_) {
      // Cleared before acting, so showing the window again does not advance the table a second
      // time for the same win.
      needAvansRefresh_ = false;
      if (finalJustWon) {
        okButtonShown_ = false;
        PlayWinAnimation();
        // Leaves before prepareChampionships, as no further match of this table follows. The OK
        // button stays hidden until RewardCollected.
        return;
      }
      // Later rounds go first so that a card moves one round at most. In ascending order, matches
      // 0 and 1 would fill match 4, which would then be played in the same pass.
      for (int match = kMatches - 1; match >= 0; --match) AvansPlayers(match);
    }
  } else {
    // The cast keeps only the low 32 bits of the millisecond count, which is enough for a seed.
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    ::Engine::Random::Generator generator(static_cast<std::int32_t>(ticks.count()));
    GenerateTable(opponents, playerNickname, randomName, generator);
  }
  if (prepareChampionships) prepareChampionships();
}

void ChampionshipBoard::PlayWinAnimation() {
  int player = -1;
  for (std::size_t i = 0; i < cards_.size() && player < 0; ++i) {
    if (cards_[i].isPlayer) player = static_cast<int>(i);
  }
  // With no player card there is nothing to animate, so the ending runs at once and the callbacks
  // still fire.
  if (player < 0) {
    ReachedTop();
    return;
  }
  MoveCard(cards_[static_cast<std::size_t>(player)], kWinView);
  winAnimation_ = 0.0f;
  if (playerReachedTopAnimationStarted) playerReachedTopAnimationStarted(completedDuration);
}

void ChampionshipBoard::Step(float dt) {
  if (!winAnimation_) return;
  *winAnimation_ += dt;
  // The chest opens when the winner's card has pulsed back, half the animation in.
  if (*winAnimation_ < completedDuration / 2.0f) return;
  // Reset before the callbacks, so the ending runs once per animation and an animation started
  // from a callback is not wiped out. With a duration of 1 second this happens at 0.5.
  winAnimation_.reset();
  ReachedTop();
}

void ChampionshipBoard::ReachedTop() {
  if (playerReachedTop) playerReachedTop();
  SetTableGenerated(false);
  if (completeChampionships) completeChampionships();
}

}  // namespace Game::Screens

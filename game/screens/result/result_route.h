#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/screens/tournament/tournament_ladder.h"

namespace Game::Car {
struct RewardInfo;
}

namespace Game::Screens {

class ChampionshipWindow;
class LeaderBoardsWindow;

// Takes a completed match to the result screen the way the leaderboards do: a lost match at once,
// a won one after the ladder window (`LeaderBoardsWindow`, its ladder built from the level's
// opponents) is closed; on the championship level a won one after the bracket (`ChampionshipWindow`)
// is closed. While the scene has no such window, a won match goes straight to the result as well.
// After a won fight on an
// ordinary level the next-fight banner restores the level when it hides; while the scene has no
// banner (nextFightShownElsewhere false) this route restores it once the next opponent has driven in.
class ResultRoute : public ::Engine::Behaviour {
 public:
  // Longer than the next opponent's drive-in, which the restore would cut short, and than the level
  // camera's way back to the start (2 s), whose fly-in the menu waits for: a menu shown before the
  // fly-in starts would be shown again when it ends, over the next fight.
  static constexpr float kNextFightSeconds = 2.5f;

  // Used while the scene has no ladder window; otherwise the window's own flow is.
  LeaderBoardsFlow flow;
  // Set by the builder of a next-fight banner that restores the level itself.
  bool nextFightShownElsewhere = false;
  float nextFightSeconds = kNextFightSeconds;

 protected:
  // The result screen and the main menu may be made after the route, so it joins them here.
  void Start() override;

 private:
  // The flow of the window a completed match goes through: the bracket's on the championship level.
  LeaderBoardsFlow& Flow();
  // Every window's flow the route feeds: the ladder's (or its own) and the bracket's.
  std::vector<LeaderBoardsFlow*> Flows();
  void OnCompleted(const ::Game::Car::RewardInfo& reward);
  // The ladder of the level now played, the player just above the opponent beaten; false when
  // there is no ladder to show.
  bool BuildLadder();
  void OnContinued(const ::Game::Car::RewardInfo& reward);
  ::Engine::Routine RestoreForNextFight();

  ::Engine::Ref<LeaderBoardsWindow> ladderWindow_;
  ::Engine::Ref<ChampionshipWindow> bracketWindow_;
  ::Engine::Connection completed_;
  ::Engine::Connection restored_;
  ::Engine::Connection continued_;
};

}  // namespace Game::Screens

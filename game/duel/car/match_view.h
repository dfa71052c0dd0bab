#pragma once

#include "engine/core/event.h"

namespace Game::Car {

class CarFacade;
struct RewardInfo;

// What a car's own feedback reads of the match it drives in (VersusManager is the one match): the
// engine sound follows the finish line, the winner and the end of the match without needing the
// match's type.
class IMatchView {
 public:
  virtual ~IMatchView() = default;

  // True in every state but BeforePlay and Playing.
  virtual bool IsCarReachedLine() const = 0;
  // None until a car has won.
  virtual CarFacade* Winner() const = 0;
  virtual ::Engine::Event<const RewardInfo&>& CompletedEvent() = 0;
};

}  // namespace Game::Car

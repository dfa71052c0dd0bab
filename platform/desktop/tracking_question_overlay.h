#pragma once

#include <functional>

#include "platform/privacy/tracking_question.h"

namespace Platform {

// Where the desktop's tracking question is drawn. The user-interface side installs one that puts it
// on the engine's UI objects; without one the question is headless and answers from the setting
// "trackingQuestion.headlessAnswer". Main thread.
class TrackingQuestionOverlay {
 public:
  virtual ~TrackingQuestionOverlay() = default;
  // `answer` is called once, with the player's choice.
  virtual void Show(std::function<void(TrackingAnswer)> answer) = 0;
  // Takes the question down without answering.
  virtual void Close() = 0;
};

}  // namespace Platform

#pragma once

#include <functional>

namespace Platform {

enum class TrackingAnswer { Allowed, Refused };

// The system's own question whether this application may use the advertising identifier for
// tracking. The system asks it over the application and answers later, on the main thread.
class ITrackingQuestion {
 public:
  virtual ~ITrackingQuestion() = default;
  // A question asked while one is open joins it: both hear its one answer.
  virtual void Ask(std::function<void(TrackingAnswer)> answered) = 0;
};

class TrackingQuestions {
 public:
  // On the desktop, the stand-in of platform/desktop.
  static ITrackingQuestion& System();
};

}  // namespace Platform

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/desktop/tracking_question_overlay.h"
#include "platform/privacy/tracking_question.h"

namespace Platform {

// The desktop's stand-in for the system's tracking question: drawn by the installed overlay, or
// headless, answered from a setting or, with "wait", by whoever calls Answer (tests). The answer
// reaches the askers through the engine's main-thread queue, as a system answer does.
class DesktopTrackingQuestion final : public ITrackingQuestion {
 public:
  static constexpr std::string_view kHeadlessAnswerSetting = "trackingQuestion.headlessAnswer";

  static DesktopTrackingQuestion& Instance();
  static void SetOverlay(std::shared_ptr<TrackingQuestionOverlay> overlay);
  // Forgets the open question, the overlay's handle and the count, as a new process starts.
  static void Reset();

  void Ask(std::function<void(TrackingAnswer)> answered) override;
  bool IsOpen() const;
  // How many times the question was put to the player in this process.
  int TimesAsked() const;
  // The player's choice for the open question; nothing when none is open.
  void Answer(TrackingAnswer answer);
  // The last answer given in this process: the desktop system's tracking switch follows it.
  std::optional<TrackingAnswer> LastAnswer() const;

 private:
  DesktopTrackingQuestion() = default;
};

}  // namespace Platform

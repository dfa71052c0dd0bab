/*
 * Keeps at most one question open and gathers its askers in a list, so that one answer serves them
 * all. Ask opens the question and turns to the overlay or, without one, to the setting; both
 * routes end in Answer, which closes it and posts the callbacks. The shared state has no lock, so
 * calls have to come from one thread.
 */
#include "platform/desktop/desktop_tracking_question.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/core/run_state.h"
#include "platform/desktop/desktop_settings.h"

namespace Platform {

namespace {

constexpr const char* kBadAnswerSetting =
    "Desktop tracking question: the setting trackingQuestion.headlessAnswer is not \"allow\", \"deny\" or \"wait\"; "
    "the question is answered with deny";

// Here open marks a question still without an answer. Ask does not look at last, so asking after
// an answer puts the question again.
struct QuestionState {
  std::shared_ptr<TrackingQuestionOverlay> overlay;
  std::vector<std::function<void(TrackingAnswer)>> waiting;
  bool open = false;
  int asked = 0;
  std::optional<TrackingAnswer> last;
};

QuestionState& State() {
  static QuestionState state;
  [[maybe_unused]] static const bool forgottenWithTheRun =
      (::Engine::RunState::Add("Platform.DesktopTrackingQuestion", &DesktopTrackingQuestion::Reset), true);
  return state;
}

// Without a drawn question: what the setting says; unknown text is a refusal, the cautious answer.
std::optional<TrackingAnswer> HeadlessAnswer() {
  const std::string text = DesktopSettings::Text(DesktopTrackingQuestion::kHeadlessAnswerSetting, "deny");
  if (text == "allow") return TrackingAnswer::Allowed;
  if (text == "wait") return std::nullopt;
  if (text != "deny") ::Engine::Console::Warning(kBadAnswerSetting);
  return TrackingAnswer::Refused;
}

}  // namespace

DesktopTrackingQuestion& DesktopTrackingQuestion::Instance() {
  static DesktopTrackingQuestion question;
  return question;
}

void DesktopTrackingQuestion::SetOverlay(std::shared_ptr<TrackingQuestionOverlay> overlay) {
  State().overlay = std::move(overlay);
}

void DesktopTrackingQuestion::Reset() {
  QuestionState& state = State();
  // The overlay has to close while its handle is still held. Askers still waiting are dropped
  // unanswered, but callbacks that Answer has already posted still run.
  if (state.open && state.overlay) state.overlay->Close();
  state.waiting.clear();
  state.open = false;
  state.asked = 0;
  state.last.reset();
  state.overlay.reset();
}

void DesktopTrackingQuestion::Ask(std::function<void(TrackingAnswer)> answered) {
  QuestionState& state = State();
  // Joining the list comes before the open check, so a second asker shares the pending answer:
  // three calls during one question leave asked at 1.
  state.waiting.push_back(std::move(answered));
  if (state.open) return;
  state.open = true;
  ++state.asked;
  ::Engine::Console::Info("Desktop tracking question: asked");
  if (state.overlay) {
    state.overlay->Show([](TrackingAnswer answer) { Instance().Answer(answer); });
    return;
  }
  // With "wait" there is no value, and the question stays open until Answer is called.
  if (auto answer = HeadlessAnswer()) Answer(*answer);
}

bool DesktopTrackingQuestion::IsOpen() const { return State().open; }

int DesktopTrackingQuestion::TimesAsked() const { return State().asked; }

std::optional<TrackingAnswer> DesktopTrackingQuestion::LastAnswer() const { return State().last; }

void DesktopTrackingQuestion::Answer(TrackingAnswer answer) {
  QuestionState& state = State();
  // Ignores a second answer, or one that an overlay delivers after Reset closed the question.
  if (!state.open) return;
  state.open = false;
  state.last = answer;
  ::Engine::Console::Info(std::string("Desktop tracking question: ") +
                          (answer == TrackingAnswer::Allowed ? "allowed" : "refused"));
  // The list is emptied before any callback runs, so a callback that calls Ask starts a new list
  // and question.
  auto waiting = std::move(state.waiting);
  state.waiting.clear();
  ::Engine::PostToMainThread([waiting = std::move(waiting), answer] {
    for (const auto& answered : waiting) {
      if (answered) answered(answer);
    }
  });
}

}  // namespace Platform

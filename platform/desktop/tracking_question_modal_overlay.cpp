/*
 * Builds a question with two buttons from UI objects in the current world and hands the player's
 * choice to a callback. Show takes down an earlier question, builds a new tree under one root and
 * ties both buttons to one shared answer state. A click destroys that root and then calls the
 * caller's function, while Close and the destructor destroy it without calling anything.
 */
#include "platform/desktop/tracking_question_modal_overlay.h"

#include <string>
#include <utility>

#include "engine/core/console.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/overlay_parts.h"
#include "platform/desktop/overlay_texts.h"

namespace Platform {
namespace {

constexpr const char* kNoWorld = "Tracking question overlay: there is no world to draw the question in";
// The question's words by key, each with its English form.
constexpr const char* kTitleKey = "tracking_question_title";
constexpr const char* kTitle = "Allow \"Rope Duel\" to track your activity across other companies' apps and websites?";
constexpr const char* kBodyKey = "tracking_question_text";
constexpr const char* kBody = "Your data will be used to show you ads that fit you better.";

// The sizes and positions are in units of this portrait layout: a panel 820 wide in 1080 leaves
// 130 on each side.
constexpr Engine::Vector2 kReferenceResolution{1080.0f, 1920.0f};
constexpr Engine::Vector2 kPanelSize{820.0f, 720.0f};
constexpr Engine::Vector2 kButtonSize{820.0f, 130.0f};
constexpr Engine::Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Engine::Color kInk{0.05f, 0.05f, 0.07f, 1.0f};

// One answer per showing, also when both buttons are hit in one frame.
struct Asked {
  std::function<void(TrackingAnswer)> answer;
  bool answered = false;
  void Give(TrackingAnswer choice) {
    if (answered) return;
    // Set before the call, so a second answer arriving while the callback runs is ignored.
    answered = true;
    if (answer) answer(choice);
  }
};

}  // namespace

TrackingQuestionModalOverlay::~TrackingQuestionModalOverlay() { Close(); }

void TrackingQuestionModalOverlay::Show(std::function<void(TrackingAnswer)> answer) {
  // An earlier question goes unanswered: its callback is not called.
  Close();
  if (Engine::World::TryCurrent() == nullptr) {
    Engine::Console::Error(kNoWorld);
    return;
  }
  // Shared by both click handlers, so the first click closes the way for the other button and the
  // state lives as long as a handler holds it.
  auto asked = std::make_shared<Asked>(Asked{std::move(answer)});
  auto& root = Engine::OverlayParts::MakeRoot(kRootName, kSortingOrder, kReferenceResolution);
  Engine::SceneManager::DontDestroyOnLoad(root);

  auto& backdrop = Engine::OverlayParts::MakeChild(root, "Backdrop", {0.0f, 0.0f}, {0.0f, 0.0f});
  Engine::EnsureRectTransform(backdrop).Stretch();
  auto& dim = backdrop.AddComponent<Engine::Image>();
  dim.color = kBackdropColor;
  // Makes the backdrop take the pointer hits beside the panel, which keeps them from the UI
  // beneath.
  dim.raycastTarget = true;

  auto& panel = Engine::OverlayParts::MakeChild(root, "Panel", {0.0f, 0.0f}, kPanelSize);
  panel.AddComponent<Engine::Image>().color = kPanelColor;
  Engine::OverlayParts::AddText(Engine::OverlayParts::MakeChild(panel, "Title", {0.0f, 230.0f}, {760.0f, 200.0f}),
                                OverlayTexts::Get(kTitleKey, kTitle), 42.0f, kInk);
  Engine::OverlayParts::AddText(Engine::OverlayParts::MakeChild(panel, "Text", {0.0f, 60.0f}, {760.0f, 120.0f}),
                                OverlayTexts::Get(kBodyKey, kBody), 32.0f, kInk);

  // The buttons' objects keep their English names whatever language their labels are in.
  const struct {
    const char* name;
    const char* labelKey;
    TrackingAnswer answer;
    // Offset from the panel's middle. The two centres are 145 apart and a button is 130 high,
    // which leaves a gap of 15.
    float y;
  } buttons[] = {{kRefuseName, "tracking_question_refuse", TrackingAnswer::Refused, -135.0f},
                 {kAllowName, "tracking_question_allow", TrackingAnswer::Allowed, -280.0f}};
  for (const auto& button : buttons) {
    auto& object = Engine::OverlayParts::MakeChild(panel, button.name, {0.0f, button.y}, kButtonSize);
    object.AddComponent<Engine::Image>().color = kButtonColor;
    // The choice is copied into the handler, because `button` refers to a local array that is gone
    // by the time of a click.
    object.AddComponent<Engine::Button>().onClick += [asked, choice = button.answer] { asked->Give(choice); };
    Engine::OverlayParts::AddText(Engine::OverlayParts::MakeChild(object, "Label", {0.0f, 0.0f}, kButtonSize),
                                  OverlayTexts::Get(button.labelKey, button.name), 40.0f, kActionColor);
  }
  root_ = &root;
  // The question goes once it is answered.
  auto previous = std::move(asked->answer);
  // Wraps the caller's function now that the root exists. The handler holds its own reference to
  // this root, not the overlay's member, so it takes down the question it belongs to even if the
  // overlay has since moved on. Destruction is requested before the caller's code runs.
  asked->answer = [shown = root_, previous = std::move(previous)](TrackingAnswer choice) {
    if (auto* question = shown.Get()) Engine::Destroy(*question);
    if (previous) previous(choice);
  };
}

// May be called repeatedly: a root that is unset or already gone is passed over.
void TrackingQuestionModalOverlay::Close() {
  if (auto* root = root_.Get()) Engine::Destroy(*root);
  root_ = nullptr;
}

}  // namespace Platform

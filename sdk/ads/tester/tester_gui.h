#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class SceneObject;
}

namespace Tallwick::Zestplay {

// A hidden overlay for testers: a drag through a secret run of screen corners brings up plain
// buttons along the top that show and hide ads, send a test event, fetch the remote configuration,
// check the mediation integration or raise a test crash. The same drag hides it again. It exists
// only when the SDK's "TESTER_GUI_ON" parameter is "TRUE".
class TesterGUI : public ::Engine::Behaviour {
 public:
  enum class ScreenCorner { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3, None = 4 };

  static constexpr const char* kObjectName = "TesterGUI";
  static constexpr const char* kButtonsRootName = "TesterGUI Buttons";
  static constexpr std::string_view TopLeft = "TL";
  static constexpr std::string_view TopRight = "TR";
  static constexpr std::string_view BottomLeft = "BL";
  static constexpr std::string_view BottomRight = "BR";
  static constexpr const char* kSequenceEmptyMessage = "Sequence is empty! You must enter a sequence!";
  static constexpr const char* kSequenceInvalidMessage =
      "Sequence is invalid. Not possible to unlock screen with this sequence.";
  static constexpr const char* kTestCrashMessage = "This is a test crash, ignore.";
  static constexpr const char* kPlacement = "DefaultRewardedVideo";
  // Above everything the game and the platform draw.
  static constexpr int kSortingOrder = 32000;
  static constexpr ::Engine::Color kButtonColor{0.85f, 0.85f, 0.85f, 0.95f};
  static constexpr ::Engine::Color kLabelColor{0.05f, 0.05f, 0.05f, 1.0f};

  // One button of the overlay: its label and where it sits, as shares of the screen from the top left.
  struct ButtonPlace {
    std::string label;
    float x = 0.0f;
    float y = 0.0f;
  };

  bool EnableGUI = true;
  bool Hidden = true;
  std::string Sequence = "TL;TR;BR;BL;TL;";
  float CornerSize = 0.2f;

  // The one overlay of the process, or null.
  static TesterGUI* Instance();

  void ShowTesterGUI();
  void HideTesterGUI();
  static void RecalculateScreenSize();
  void RecalculateScreen();
  void CrashTest();
  void DelayedQuit();

  ScreenCorner CornerOf(::Engine::Vector2 point) const;
  const std::vector<std::string>& SequenceArray() const { return sequenceArray_; }
  const std::vector<std::string>& InputSequence() const { return inputSequence_; }
  // The buttons in the order they are drawn; the last one names the mediation SDK.
  std::vector<ButtonPlace> Buttons() const;
  // Presses the button with this label, as a click on it does; false when there is none.
  bool Press(std::string_view label);
  ::Engine::SceneObject* ButtonsRoot() const;

  // How the test crash ends the process once crash reporting has it; tests replace it.
  static void SetProcessEnd(std::function<void()> end);
  // Forgets the instance, the event logging and the process end, as a new process starts.
  static void ResetForNewProcess();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void NormaliseSequence();
  void ComputeZones();
  void TrackPointer();
  void ResetTracking();
  void Track(::Engine::Vector2 position);
  bool InputMatches();
  void Toggle();
  void SetDrawing(bool on);
  void Initialize();
  void BuildButtons();
  void LayOutButtons();
  void Run(std::string_view label);
  ::Engine::Routine RecalculateAfterRotation();

  std::vector<std::string> sequenceArray_;
  std::vector<std::string> inputSequence_;
  ScreenCorner lastCorner_ = ScreenCorner::None;
  ::Engine::Vector2 vTopLeft_{}, vBottomLeft_{}, vTopRight_{}, vBottomRight_{};
  bool landscape_ = false;
  bool started_ = false;
  ::Engine::Ref<::Engine::SceneObject> buttons_;
};

}  // namespace Tallwick::Zestplay

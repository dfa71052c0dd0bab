/*
 * Turns a drag through screen corners into a switch for a panel of test buttons. Start parses
 * Sequence, measures the corners and builds the buttons; Update then feeds the pointer to Track,
 * which records corners as they are entered and toggles the panel on a match. A click or Press
 * ends in Run, which picks the action by the button's label. The current overlay, the logging flag
 * and the way to end the process sit in one process-wide record that outlives an overlay.
 */
#include "sdk/ads/tester/tester_gui.h"

#include <algorithm>
#include <any>
#include <array>
#include <cctype>
#include <regex>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/exception.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/core.h"
#include "framework/firebase/i_firebase_crashlytics_service.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "framework/firebase/i_firebase_service.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/ads/vendor_sdks.h"
#include "sdk/ads/qksdk.h"

namespace Tallwick::Zestplay {

namespace {

constexpr const char* kShowVideo = "Show Video";
constexpr const char* kShowInterstitial = "Show Interstitial";
constexpr const char* kShowBanner = "Show Banner";
constexpr const char* kHideBanner = "Hide Banner";
constexpr const char* kExit = "Exit Tester Mode";
constexpr const char* kLogEvent = "Firebase Log Event";
constexpr const char* kFetch = "Firebase Fetch RemoteConfig";
constexpr const char* kCrash = "CRASH TEST";
constexpr const char* kIntegrationSuffix = " integration test";
constexpr float kButtonWidth = 0.2f;
constexpr float kButtonHeight = 0.1f;

struct LoggedEvent {
  ::Engine::LockedEvent<>* event;
  const char* line;
};
const std::array<LoggedEvent, 12> kLoggedEvents{{
    {&QKSDK::VideoSuccessEvent, "TestQKSDK :: VideoSuccessEvent"},
    {&QKSDK::VideoFailEvent, "TestQKSDK :: VideoFailEvent"},
    {&QKSDK::VideoCancelEvent, "TestQKSDK :: VideoCancelEvent"},
    {&QKSDK::VideoDisplayEvent, "TestQKSDK :: VideoDisplayEvent"},
    {&QKSDK::VideoClickEvent, "TestQKSDK :: VideoClickEvent"},
    {&QKSDK::InterstitialCloseEvent, "TestQKSDK :: InterstitialCloseEvent"},
    {&QKSDK::InterstitialDisplayEvent, "TestQKSDK :: InterstitialDisplayEvent"},
    {&QKSDK::InterstitialClickEvent, "TestQKSDK :: InterstitialClickEvent"},
    {&QKSDK::InterstitialFailEvent, "TestQKSDK :: InterstitialFailEvent"},
    {&QKSDK::BannerDisplayEvent, "TestQKSDK :: BannerDisplayEvent"},
    {&QKSDK::LoginInGCSuccessfullEvent, "TestQKSDK :: LoginInGCSuccessfullEvent event"},
    {&QKSDK::LoginInGCFailEvent, "TestQKSDK :: LoginInGCFailEvent event"},
}};

// One plain function per event, so that each subscription can be taken back by value.
template <std::size_t I>
void LogLine() {
  ::Engine::Console::Info(kLoggedEvents[I].line);
}

template <std::size_t... I>
void ForEachLogger(std::index_sequence<I...>, bool add) {
  ((add ? (*kLoggedEvents[I].event += &LogLine<I>) : (*kLoggedEvents[I].event -= &LogLine<I>)), ...);
}

void EndLikeAnUncaughtError() { ::Engine::Application::Quit(); }

// State of the process rather than of one overlay. The initialized flag means that the event
// loggers are subscribed, so the two must change together.
struct TesterProcess {
  ::Engine::Ref<TesterGUI> instance;
  bool initialized = false;
  std::function<void()> end = &EndLikeAnUncaughtError;
};

TesterProcess& Process() {
  static TesterProcess process;
  return process;
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(c < 0x80 ? std::toupper(c) : c);
  });
  return text;
}

// The search resumes after the inserted text, so a replacement is not itself replaced. The text to
// find must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Sized to the buttons, which are a share of the screen: a phone's and a small window's both fit.
float LabelSize() {
  const float w = static_cast<float>(::Engine::Screen::Width());
  const float h = static_cast<float>(::Engine::Screen::Height());
  // The tighter limit wins, with 8 as the floor: at 1920 by 1080 the height gives 23.76 and the
  // width 57.6, so the size is 23.76.
  return std::max(8.0f, std::min(kButtonHeight * h * 0.22f, kButtonWidth * w * 0.15f));
}

bool Landscape() { return ::Engine::Screen::Width() > ::Engine::Screen::Height(); }

}  // namespace

TesterGUI* TesterGUI::Instance() { return Process().instance.Get(); }

void TesterGUI::Awake() {
  TesterProcess& process = Process();
  if (process.instance && process.instance.Get() != this) {
    ::Engine::Destroy(GameObject());
    return;
  }
  process.instance = this;
  landscape_ = Landscape();
  ::Engine::SceneManager::DontDestroyOnLoad(GameObject().Transform().Root().GameObject());
}

void TesterGUI::Start() {
  // A second overlay is on its way out: it draws nothing and reports nothing.
  if (Instance() != this) return;
  NormaliseSequence();
  ComputeZones();
  BuildButtons();
  // SetDrawing ignores calls until this is set. A show or hide made earlier has left its result in
  // Hidden, which the next line applies.
  started_ = true;
  SetDrawing(!Hidden);
}

// Turns the editable text into a list of corner codes: "ul;dr" gains a closing ';', becomes
// "UL;DR;", then "TL;BR;", and ends as TL and BR. Empty or invalid text logs an error and leaves
// the list empty, so no drag can toggle the panel.
void TesterGUI::NormaliseSequence() {
  std::string text = Sequence;
  if (text.empty() || text.back() != ';') text += ';';
  text = Upper(std::move(text));
  ReplaceAll(text, "UL", "TL");
  ReplaceAll(text, "DL", "BL");
  ReplaceAll(text, "DR", "BR");
  ReplaceAll(text, "UR", "TR");
  sequenceArray_.clear();

  static const std::regex kCodes("(TL;|TR;|BL;|BR;)+");
  std::smatch first;
  if (!std::regex_search(text, first, kCodes)) {
    ::Engine::Console::Error(kSequenceEmptyMessage, this);
    return;
  }
  // The search accepts a partial match, so the match must also cover the whole text: in
  // "TL;XX;TR;" it finds 3 characters of 9 and the sequence is refused.
  if (first.position(0) != 0 || static_cast<std::size_t>(first.length(0)) != text.size()) {
    ::Engine::Console::Error(kSequenceInvalidMessage, this);
    return;
  }
  // Without this the closing ';' would add an empty last code, which no corner can match.
  text.pop_back();
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = text.find(';', start);
    sequenceArray_.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// Stores the inner edges of the corner zones in pixels, with y growing upwards. With CornerSize
// 0.2 on a 1000 by 500 screen, left is x up to 200, right is x from 800, bottom is y up to 100 and
// top is y from 400.
void TesterGUI::ComputeZones() {
  const float w = static_cast<float>(::Engine::Screen::Width());
  const float h = static_cast<float>(::Engine::Screen::Height());
  const float c = CornerSize;
  vTopLeft_ = {c * w, (1.0f - c) * h};
  vBottomLeft_ = {c * w, c * h};
  vTopRight_ = {(1.0f - c) * w, (1.0f - c) * h};
  vBottomRight_ = {(1.0f - c) * w, c * h};
}

TesterGUI::ScreenCorner TesterGUI::CornerOf(::Engine::Vector2 p) const {
  if (p.x <= vTopLeft_.x && p.y >= vTopLeft_.y) return ScreenCorner::TopLeft;
  if (p.x <= vBottomLeft_.x && p.y <= vBottomLeft_.y) return ScreenCorner::BottomLeft;
  if (p.x >= vTopRight_.x && p.y >= vTopRight_.y) return ScreenCorner::TopRight;
  if (p.x >= vBottomRight_.x && p.y <= vBottomRight_.y) return ScreenCorner::BottomRight;
  return ScreenCorner::None;
}

void TesterGUI::Update() {
  if (!EnableGUI) return;
  if (Landscape() != landscape_) {
    landscape_ = Landscape();
    StartRoutine(RecalculateAfterRotation());
  }
  TrackPointer();
}

::Engine::Routine TesterGUI::RecalculateAfterRotation() {
  // The new screen size is in effect only after the rotation's frames have ended.
  co_await ::Engine::EndOfFrame{};
  co_await ::Engine::EndOfFrame{};
  RecalculateScreen();
}

void TesterGUI::TrackPointer() {
  using ::Engine::Input;
  // While there is a touch the mouse is not read, so one gesture is not tracked twice. The press
  // itself only clears the record; corners come from the movement after it.
  if (Input::TouchCount() > 0) {
    const ::Engine::Touch touch = Input::GetTouch(0);
    if (touch.phase == ::Engine::TouchPhase::Began) {
      ResetTracking();
    } else if (touch.phase == ::Engine::TouchPhase::Moved) {
      Track(touch.position);
    }
    return;
  }
  if (Input::GetMouseButtonDown(0)) {
    ResetTracking();
  } else if (Input::GetMouseButton(0)) {
    const ::Engine::Vector3 mouse = Input::MousePosition();
    Track({mouse.x, mouse.y});
  }
}

void TesterGUI::ResetTracking() {
  inputSequence_.clear();
  lastCorner_ = ScreenCorner::None;
}

// Records a corner only on entering it, so staying there adds nothing. Crossing the middle sets
// lastCorner_ to None, so coming back to the same corner counts again.
void TesterGUI::Track(::Engine::Vector2 position) {
  const ScreenCorner zone = CornerOf(position);
  if (zone == lastCorner_) return;
  switch (zone) {
    case ScreenCorner::TopLeft: inputSequence_.emplace_back(TopLeft); break;
    case ScreenCorner::TopRight: inputSequence_.emplace_back(TopRight); break;
    case ScreenCorner::BottomLeft: inputSequence_.emplace_back(BottomLeft); break;
    case ScreenCorner::BottomRight: inputSequence_.emplace_back(BottomRight); break;
    case ScreenCorner::None: break;
  }
  // Must come before the match test, because a match resets lastCorner_ and a later assignment
  // would undo that.
  lastCorner_ = zone;
  // An empty sequence would equal the trimmed input and toggle on every change of zone, so it is
  // ruled out first.
  if (!sequenceArray_.empty() && InputMatches()) Toggle();
}

// Compares only the latest corners, as many as the sequence has, and drops older ones for good.
// With the default five codes, the drag BL, TL, TR, BR, BL, TL fails at the fifth corner and
// matches at the sixth, once the first BL is gone.
bool TesterGUI::InputMatches() {
  if (inputSequence_.size() < sequenceArray_.size()) return false;
  inputSequence_.erase(inputSequence_.begin(), inputSequence_.end() - static_cast<std::ptrdiff_t>(sequenceArray_.size()));
  if (inputSequence_ != sequenceArray_) return false;
  ResetTracking();
  return true;
}

void TesterGUI::Toggle() {
  if (Hidden) {
    ShowTesterGUI();
  } else {
    HideTesterGUI();
  }
}

void TesterGUI::ShowTesterGUI() {
  Hidden = false;
  SetDrawing(true);
  Initialize();
}

void TesterGUI::HideTesterGUI() {
  Hidden = true;
  SetDrawing(false);
}

void TesterGUI::SetDrawing(bool on) {
  if (!started_) return;
  if (auto* root = buttons_.Get()) root->SetActive(on && EnableGUI && !Hidden);
}

void TesterGUI::Initialize() {
  TesterProcess& process = Process();
  // The flag is shared by all overlays, so showing the panel again does not subscribe the loggers
  // twice. Hiding the panel leaves them subscribed.
  if (process.initialized) return;
  process.initialized = true;
  ForEachLogger(std::make_index_sequence<kLoggedEvents.size()>{}, true);
}

void TesterGUI::RecalculateScreenSize() {
  if (auto* overlay = Instance()) overlay->RecalculateScreen();
}

void TesterGUI::RecalculateScreen() {
  ComputeZones();
  LayOutButtons();
}

std::vector<TesterGUI::ButtonPlace> TesterGUI::Buttons() const {
  return {{kShowVideo, 0.0f, 0.0f},
          {kShowInterstitial, 0.2f, 0.0f},
          {kShowBanner, 0.4f, 0.0f},
          {kHideBanner, 0.6f, 0.0f},
          {kExit, 0.8f, 0.0f},
          {kLogEvent, 0.0f, 0.1f},
          {kFetch, 0.2f, 0.1f},
          {kCrash, 0.8f, 0.1f},
          {::Platform::Ads::VendorSdks::Mediation().Name() + kIntegrationSuffix, 0.0f, 0.2f}};
}

::Engine::SceneObject* TesterGUI::ButtonsRoot() const { return buttons_.Get(); }

// The root is an object of its own, not a child of the overlay, so it has to be kept across
// scenes, hidden and destroyed separately.
void TesterGUI::BuildButtons() {
  if (buttons_) return;
  auto& root = ::Engine::SceneObject::Create(kButtonsRootName);
  root.SetActive(false);
  auto& canvas = root.AddComponent<::Engine::Canvas>();
  canvas.renderMode = ::Engine::RenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = kSortingOrder;
  root.AddComponent<::Engine::GraphicRaycaster>();
  ::Engine::SceneManager::DontDestroyOnLoad(root);
  ::Engine::Ref<TesterGUI> self(this);
  for (const ButtonPlace& place : Buttons()) {
    auto& object = ::Engine::SceneObject::Create(place.label);
    object.Transform().SetParent(&root.Transform(), false);
    auto& rect = ::Engine::EnsureRectTransform(object);
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetAnchorMax({0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    object.AddComponent<::Engine::Image>().color = kButtonColor;
    // The handler copies the label because the list in this loop is a temporary. It holds a Ref,
    // so a click after the overlay is gone does nothing.
    object.AddComponent<::Engine::Button>().onClick += [self, label = place.label] {
      if (TesterGUI* overlay = self.Get()) overlay->Run(label);
    };
    auto& text = ::Engine::SceneObject::Create("Label");
    text.Transform().SetParent(&object.Transform(), false);
    ::Engine::EnsureRectTransform(text).Stretch();
    auto& label = text.AddComponent<::Engine::Text>();
    label.SetText(place.label);
    label.Settings().fontSize = LabelSize();
    label.Settings().alignment = ::Engine::TextAnchor::MiddleCenter;
    label.Settings().richText = false;
    label.color = kLabelColor;
    label.raycastTarget = false;
  }
  // LayOutButtons reaches the root through buttons_, so this assignment has to come first.
  buttons_ = &root;
  LayOutButtons();
}

// Finds each button by its object name, so labels must be distinct and the same as when the
// buttons were built. On a 1000 by 500 screen the place 0.2, 0.1 becomes position 200, -50 and
// size 200 by 50.
void TesterGUI::LayOutButtons() {
  auto* root = buttons_.Get();
  if (root == nullptr) return;
  const float w = static_cast<float>(::Engine::Screen::Width());
  const float h = static_cast<float>(::Engine::Screen::Height());
  for (const ButtonPlace& place : Buttons()) {
    for (std::size_t i = 0; i < root->Transform().ChildCount(); ++i) {
      ::Engine::SceneObject& child = root->Transform().GetChild(i).GameObject();
      if (child.Name() != place.label) continue;
      auto& rect = ::Engine::EnsureRectTransform(child);
      rect.SetAnchoredPosition({place.x * w, -place.y * h});
      rect.SetSizeDelta({kButtonWidth * w, kButtonHeight * h});
    }
  }
}

// Checks the label first, because Run treats an unknown one as the integration test. It works
// while the panel is hidden too.
bool TesterGUI::Press(std::string_view label) {
  for (const ButtonPlace& place : Buttons()) {
    if (place.label == label) {
      Run(label);
      return true;
    }
  }
  return false;
}

// The last branch takes whatever label matched nothing above, since the integration button's text
// depends on the mediation name. A new button therefore needs its own branch before it.
void TesterGUI::Run(std::string_view label) {
  using ::Velmora::Core;
  if (label == kShowVideo) {
    QKSDK::ShowRewarded(kPlacement);
  } else if (label == kShowInterstitial) {
    QKSDK::ShowInterstitial(kPlacement);
  } else if (label == kShowBanner) {
    QKSDK::ShowBanner();
  } else if (label == kHideBanner) {
    QKSDK::HideBanner();
  } else if (label == kExit) {
    HideTesterGUI();
  } else if (label == kLogEvent) {
    if (auto analytics = Core::GetService<::Velmora::Firebase::IFirebaseService>()) {
      // The explicit types matter: std::any gives a value back only as the exact type stored, so
      // "val2" is wrapped as a std::string and not left as a pointer.
      analytics->LogEvent("testEvent", {{"keyA", std::any(1.0f)}, {"keyB", std::any(std::string("val2"))},
                                        {"keyC", std::any(std::int32_t{15})}});
    }
  } else if (label == kFetch) {
    if (auto remote = Core::GetService<::Velmora::Firebase::IFirebaseRemoteConfigService>()) remote->FetchRemoteConfig();
  } else if (label == kCrash) {
    CrashTest();
  } else {
    ::Platform::Ads::VendorSdks::Mediation().ValidateIntegration();
  }
}

// The exception is built and handed to crash reporting but not thrown, so control stays here and
// reaches DelayedQuit even when no crash service is registered.
void TesterGUI::CrashTest() {
  // As an uncaught error of the main thread: crash reporting gets it before the process ends.
  const ::Engine::Exception crash{std::string(kTestCrashMessage)};
  if (auto crashlytics = ::Velmora::Core::GetService<::Velmora::Firebase::IFirebaseCrashlyticsService>()) {
    crashlytics->LogException(crash);
  }
  ::Engine::Console::Error(kTestCrashMessage, this);
  DelayedQuit();
}

void TesterGUI::DelayedQuit() {
  // Runs at once, without a wait; unless SetProcessEnd replaced it, this quits the application.
  if (auto& end = Process().end) end();
}

void TesterGUI::OnDisable() {
  if (!Hidden) HideTesterGUI();
}

void TesterGUI::OnDestroy() {
  if (auto* root = buttons_.Get()) ::Engine::Destroy(*root);
  // A duplicate destroyed in Awake also comes through here and must not clear the registration of
  // the first overlay.
  if (Process().instance.Get() == this) Process().instance = nullptr;
}

void TesterGUI::SetProcessEnd(std::function<void()> end) {
  Process().end = end ? std::move(end) : std::function<void()>(&EndLikeAnUncaughtError);
}

void TesterGUI::ResetForNewProcess() {
  TesterProcess& process = Process();
  // The loggers come off before the record is replaced; otherwise the cleared flag would let the
  // next Initialize subscribe them a second time.
  if (process.initialized) ForEachLogger(std::make_index_sequence<kLoggedEvents.size()>{}, false);
  process = TesterProcess{};
}

}  // namespace Tallwick::Zestplay

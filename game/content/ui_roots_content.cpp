#include "game/content/ui_roots_content.h"

#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/controller/game_state.h"
#include "game/foundation/ui/input_blocker_script.h"
#include "game/foundation/ui/loading_title.h"
#include "game/foundation/ui/loading_window.h"
#include "game/foundation/ui/main_canvas.h"
#include "game/foundation/ui/main_canvas_scaller.h"
#include "game/foundation/ui/transition_view.h"
#include "game/foundation/ui/ui_camera.h"

namespace {

using Engine::Color;
using Engine::SceneObject;

constexpr Engine::Vector2 kReferenceResolution{1080.0f, 1920.0f};
constexpr float kCurtainDuration = 0.5f;
// Above every screen of the main canvas: the loading window, then the curtain over it.
constexpr int kLoadingSortingOrder = 100;
constexpr int kCurtainSortingOrder = 110;
constexpr const char* kLoadingCaption = "Loading...";
constexpr const char* kLoadingTag = "loading";
constexpr const char* kTitle = "ROPE DUEL";
// The interface's own layer: the only one the interface camera draws. It comes after the gameplay
// camera and clears only depth, so drawing the world as well would paint the road and the cars a
// second time over the gameplay camera's picture, seen from the camera's own place.
constexpr int kUiLayer = 5;

// Objects are built inactive under their parent so their scene data is in place before their
// creation step runs.
SceneObject& MakeChild(SceneObject& parent, const std::string& name) {
  auto& object = SceneObject::Create(name);
  object.SetActive(false);
  object.Transform().SetParent(&parent.Transform(), false);
  return object;
}

Engine::RectTransform& FillParent(SceneObject& object) {
  auto& rect = Engine::EnsureRectTransform(object);
  rect.Stretch();
  return rect;
}

SceneObject& AddMainCanvas(SceneObject& root) {
  auto& object = MakeChild(root, "Main Canvas");
  object.AddComponent<Engine::Canvas>();
  auto& scaler = object.AddComponent<Engine::CanvasScaler>();
  scaler.uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = kReferenceResolution;
  scaler.matchWidthOrHeight = 0.5f;
  object.AddComponent<Engine::GraphicRaycaster>();
  object.AddComponent<MainCanvasScaller>();
  object.AddComponent<GameCore::UI::MainCanvas>().awakeGameState = GameState::DREAM_MACHINE;
  return object;
}

void AddUiCamera(SceneObject& root) {
  auto& object = MakeChild(root, "UI Camera");
  auto& camera = object.AddComponent<Engine::Camera>();
  camera.orthographic = true;
  camera.clearFlags = Engine::CameraClearFlags::Depth;
  camera.cullingMask = 1u << kUiLayer;
  camera.depth = 10.0f;
  object.AddComponent<UICamera>();
  object.SetActive(true);
}

void AddCurtain(SceneObject& canvas) {
  auto& object = MakeChild(canvas, "Transition View");
  auto& ownCanvas = object.AddComponent<Engine::Canvas>();
  ownCanvas.overrideSorting = true;
  ownCanvas.sortingOrder = kCurtainSortingOrder;
  FillParent(object);
  auto& image = object.AddComponent<Engine::Image>();
  image.color = Color(0.0f, 0.0f, 0.0f, 1.0f);
  image.raycastTarget = false;
  auto& view = object.AddComponent<TransitionView>();
  view.image = &image;
  view.duration = kCurtainDuration;
  object.SetActive(true);
}

Engine::Text& AddText(SceneObject& parent, const std::string& name, const std::string& content, int size,
                      Engine::Vector2 anchor) {
  auto& object = MakeChild(parent, name);
  auto& rect = Engine::EnsureRectTransform(object);
  rect.SetAnchorsAndPivot(anchor, {0.5f, 0.5f});
  rect.SetSizeDelta({900.0f, 160.0f});
  auto& text = object.AddComponent<Engine::Text>();
  text.Settings().fontSize = size;
  text.SetText(content);
  text.raycastTarget = false;
  object.SetActive(true);
  return text;
}

void AddLoadingTitle(SceneObject& window) {
  auto& text = AddText(window, "Loading Title", kTitle, 96, {0.5f, 0.6f});
  auto& title = text.GameObject().AddComponent<LoadingTitle>();
  title.titleText = &text;
  title.duration = 0.6f;
  title.xOffset = Engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
  // A hop in the first half of each character's cycle.
  title.yOffset = Engine::AnimationCurve(std::vector<Engine::Keyframe>{{0.0f, 0.0f, 0.0f, 0.0f}, {0.25f, 24.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f, 0.0f},
                                          {1.0f, 0.0f, 0.0f, 0.0f}});
  title.textGradient.SetKeys({{Color(1.0f, 1.0f, 1.0f, 1.0f), 0.0f},
                              {Color(1.0f, 0.8f, 0.2f, 1.0f), 0.25f},
                              {Color(1.0f, 1.0f, 1.0f, 1.0f), 0.5f}},
                             {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

void AddLoadingWindow(SceneObject& canvas) {
  auto& object = MakeChild(canvas, "Loading Window");
  auto& ownCanvas = object.AddComponent<Engine::Canvas>();
  ownCanvas.overrideSorting = true;
  ownCanvas.sortingOrder = kLoadingSortingOrder;
  object.AddComponent<Engine::CanvasGroup>();
  object.AddComponent<Engine::GraphicRaycaster>();
  FillParent(object);
  auto& background = object.AddComponent<Engine::Image>();
  background.color = Color(0.08f, 0.09f, 0.12f, 1.0f);

  auto& caption = AddText(object, "Loading Text", kLoadingCaption, 48, {0.5f, 0.2f});
  AddLoadingTitle(object);

  auto& window = object.AddComponent<LoadingWindow>();
  window.autoInitialize = true;
  window.loadingText = &caption;
  window.LoadingTag = kLoadingTag;
  object.SetActive(true);
}

void AddInputBlocker(SceneObject& canvas) {
  auto& object = MakeChild(canvas, "Input Blocker");
  FillParent(object);
  auto& blockObject = MakeChild(object, "Block");
  FillParent(blockObject);
  // Invisible but hit: it swallows every touch over the interface while it is on.
  blockObject.AddComponent<Engine::Image>().color = Color(0.0f, 0.0f, 0.0f, 0.0f);
  object.AddComponent<InputBlockerScript>().blockObject = &blockObject;
  object.SetActive(true);
}

}  // namespace

void AddUiRoots(Engine::SceneObject& root) {
  AddUiCamera(root);
  auto& canvas = AddMainCanvas(root);
  AddLoadingWindow(canvas);
  AddCurtain(canvas);
  AddInputBlocker(canvas);
  // Last, with everything below it in place: its creation enters the first game state.
  canvas.SetActive(true);
}

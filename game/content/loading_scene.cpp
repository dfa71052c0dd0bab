/*
 * Builds the first screen out of scene objects: an overlay canvas, a full-size background and a
 * centred caption, then the loader. The background is created before the caption, so the text
 * draws over it. The loader comes last and receives a pointer to the finished caption, which is
 * its one link to the screen.
 */
#include "game/content/loading_scene.h"

#include <string>

#include "engine/math/color.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/startup/game_loader.h"

namespace Game::Content {

namespace {
// A portrait layout size; the caption size below is measured in these units, not in device pixels.
constexpr Engine::Vector2 kReferenceResolution{1080.0f, 1920.0f};
constexpr Engine::Color kBackgroundColor{0.08f, 0.09f, 0.12f, 1.0f};
constexpr Engine::Color kCaptionColor{0.95f, 0.95f, 0.95f, 1.0f};
constexpr float kCaptionSize = 48.0f;
}  // namespace

void LoadingScene::Build(Engine::Scene&) {
  auto& canvasObject = Engine::SceneObject::Create(std::string(kCanvasName));
  auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
  canvas.renderMode = Engine::RenderMode::ScreenSpaceOverlay;
  auto& scaler = canvasObject.AddComponent<Engine::CanvasScaler>();
  scaler.uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = kReferenceResolution;
  // Halfway between fitting the width and fitting the height, so a screen of another shape shifts
  // the scale by a share of both.
  scaler.matchWidthOrHeight = 0.5f;

  auto& background = Engine::SceneObject::Create("Background");
  background.Transform().SetParent(&canvasObject.Transform(), false);
  Engine::EnsureRectTransform(background).Stretch();
  auto& image = background.AddComponent<Engine::Image>();
  image.color = kBackgroundColor;
  image.raycastTarget = false;

  auto& captionObject = Engine::SceneObject::Create(std::string(kCaptionName));
  captionObject.Transform().SetParent(&canvasObject.Transform(), false);
  Engine::EnsureRectTransform(captionObject).Stretch();
  auto& caption = captionObject.AddComponent<Engine::Text>();
  caption.SetText(std::string(kCaption));
  caption.Settings().fontSize = kCaptionSize;
  caption.color = kCaptionColor;
  caption.Settings().alignment = Engine::TextAnchor::MiddleCenter;
  caption.Settings().richText = false;
  caption.raycastTarget = false;

  // Last, so that the screen exists when the loader may have to report a failed start on it.
  auto& loaderObject = Engine::SceneObject::Create(std::string(kLoaderName));
  auto& loader = loaderObject.AddComponent<GameLoader>();
  // The loader learns its own scene's name from here, so a renamed scene needs just kName changed.
  loader.ThisSceneName = kName;
  loader.caption = &caption;
}

}  // namespace Game::Content

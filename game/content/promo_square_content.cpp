#include "game/content/promo_square_content.h"

#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/content/gameplay_scene.h"
#include "game/content/ui_kit.h"
#include "game/crosspromo/cross_promo_controller.h"
#include "game/screens/main_menu/main_window.h"

namespace Game::Content {

namespace {

using Engine::SceneObject;
using Engine::Vector2;

// In reference pixels from the menu's bottom left corner: over the roadside left of the cars, above
// the upgrade cards (whose tops stand about 920 from the bottom) and well below the top bar.
constexpr Vector2 kSquareSize{280.0f, 280.0f};
constexpr Vector2 kSquarePosition{40.0f, 970.0f};
// The border stays visible around the video.
constexpr float kVideoInset = 14.0f;

}  // namespace

void AddPromoSquare(GameplaySceneContext&) {
  auto* menu = Engine::FindObjectOfType<Game::Screens::MainWindow>(true);
  if (menu == nullptr) return;
  const UiKit kit;
  auto& square = UiKit::Node(menu->GameObject(), "CrossPromo",
                             UiBox::At({0.0f, 0.0f}, kSquarePosition, kSquareSize, {0.0f, 0.0f}));
  // Off while it is filled, so that the controller is created with its frame and image in place.
  square.SetActive(false);
  // Transparent until the controller has an ad to show.
  square.AddComponent<Engine::CanvasGroup>().alpha = 0.0f;
  auto& frame = kit.Panel(square, "Frame", UiBox::Fill(), Palette::kPanelInset);
  auto& video = UiKit::Node(frame, "Video", UiBox::Fill(kVideoInset));
  video.AddComponent<Engine::RawImage>();
  video.SetActive(true);
  square.AddComponent<CrossPromoController>();
  square.SetActive(true);
}

}  // namespace Game::Content

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/console.h"
#include "engine/input/screen.h"
#include "engine/scene/event_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_batcher.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace Engine;

// A screen of `count` widgets: a masked grid of buttons (an image, a button, a label-sized child
// image each) under one overlay canvas, the shape of the game's store and level screens.
struct Screenful {
  explicit Screenful(int count) {
    Console::SetEcho(false);
    Screen::SetSize(1080, 1920);
    SceneObject::Create("Event System").AddComponent<EventSystem>();
    auto& canvasObject = SceneObject::Create("Canvas");
    canvas = &canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<GraphicRaycaster>();
    auto& panel = SceneObject::Create("Panel");
    panel.Transform().SetParent(&canvasObject.Transform(), false);
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.Stretch();
    panel.AddComponent<RectMask2D>();
    grid = &panel.AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 60};
    grid->spacing = {8, 8};
    for (int i = 0; i < count / 2; ++i) {
      auto& item = SceneObject::Create("Item" + std::to_string(i));
      item.Transform().SetParent(&panel.Transform(), false);
      item.AddComponent<RectTransform>();
      item.AddComponent<Image>();
      item.AddComponent<Button>();
      auto& icon = SceneObject::Create("Icon");
      icon.Transform().SetParent(&item.Transform(), false);
      icon.AddComponent<RectTransform>().SetSizeDelta({40, 40});
      icon.AddComponent<Image>().raycastTarget = false;
    }
    root = &canvas->GetRectTransform();
    world.StepFrame(1.0 / 60.0);
  }

  World world;
  Canvas* canvas = nullptr;
  GridLayoutGroup* grid = nullptr;
  RectTransform* root = nullptr;
};

void BM_LayoutRebuild(benchmark::State& state) {
  Screenful screen(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(*screen.root);
    screen.root->ApplyTree();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutRebuild)->Arg(100)->Arg(500);

void BM_RaycastAll(benchmark::State& state) {
  Screenful screen(static_cast<int>(state.range(0)));
  auto* events = EventSystem::Current();
  float x = 0;
  for (auto _ : state) {
    x = x > 1000 ? 0 : x + 37;
    benchmark::DoNotOptimize(events->RaycastAll({x, 1800}));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaycastAll)->Arg(100)->Arg(500);

// A whole frame of the screen: canvas update (layout, poses), selectables, the input module.
void BM_FrameOfAScreen(benchmark::State& state) {
  Screenful screen(static_cast<int>(state.range(0)));
  for (auto _ : state) screen.world.StepFrame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfAScreen)->Arg(500);

void BM_BuildMeshes(benchmark::State& state) {
  Screenful screen(static_cast<int>(state.range(0)));
  auto images = screen.canvas->GameObject().GetComponentsInChildren<Image>();
  for (auto _ : state) {
    for (auto* image : images) benchmark::DoNotOptimize(image->BuildRendererData());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(images.size()));
}
BENCHMARK(BM_BuildMeshes)->Arg(500);

// The canvas turned into the frame's draws, as the renderer does every frame: with nothing changed
// (/0, every mesh kept from the frame before) and with every image's colour changed each time (/1,
// every mesh built again), so the cost of telling whether a mesh is current shows beside the cost
// of building it.
void BM_BatchCanvas(benchmark::State& state) {
  Screenful screen(static_cast<int>(state.range(0)));
  const bool changeAll = state.range(1) != 0;
  auto images = screen.canvas->GameObject().GetComponentsInChildren<Image>();
  Canvas* roots[] = {screen.canvas};
  int frame = 0;
  for (auto _ : state) {
    if (changeAll) {
      const float shade = static_cast<float>(++frame % 2);
      for (auto* image : images) image->color = Color{shade, 1.0f, 1.0f, 1.0f};
    }
    benchmark::DoNotOptimize(CanvasBatcher::Build(roots, {}));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(images.size()));
}
BENCHMARK(BM_BatchCanvas)->Args({500, 0})->Args({500, 1});

}  // namespace

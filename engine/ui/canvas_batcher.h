#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/render/render_frame.h"

namespace Engine {

class Camera;
class Canvas;
class Graphic;
class TextMesh;

// Turns canvases into the frame's interface draws: every active graphic's triangles carried into
// world space in draw order, tinted, faded by its canvas groups, cut by its clip rectangle and
// masks, and merged into batches wherever neighbours share their state.
//
// Draw order inside a canvas is the hierarchy's (parents before children, siblings in order). A
// nested canvas draws inline unless it overrides sorting; then it is a draw of its own, sorted with
// its own layer and order. A `Mask` draws its graphic into the stencil (Push), its children where
// the stencil holds (Test one level deeper), and takes the graphic out again after them (Pop).
class CanvasBatcher {
 public:
  // The index among the frame's views of the camera that draws a screen-space camera canvas; -1
  // when that camera does not draw this frame (the canvas then draws as an overlay).
  using ViewOfCamera = std::function<int(const Camera&)>;

  // The draws of these root canvases, in the frame's order: overlays and camera canvases each by
  // sorting layer, then sorting order (camera canvases grouped by view), then the order given;
  // world canvases in the order given (the backend sorts them by distance).
  static std::vector<RenderFrame::CanvasDraw> Build(std::span<Canvas* const> roots, const ViewOfCamera& viewOfCamera);
  // One world text as a world-space draw.
  static RenderFrame::CanvasDraw BuildTextMesh(TextMesh& text);

  // Appends one graphic's triangles to a draw; what Build does for each graphic it meets.
  static void AppendGraphic(RenderFrame::CanvasDraw& draw, const Graphic& graphic, RenderFrame::UiBatch::Stencil stencil,
                            int stencilDepth, bool writeColor);
};

}  // namespace Engine

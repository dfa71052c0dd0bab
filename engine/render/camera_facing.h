#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_frame.h"

namespace Engine::CameraFacing {

// Squares parallel to the view plane, one per billboard, centred on it and turned by its rotation
// (degrees, counter-clockwise as the viewer sees it). Corners run bottom-left, top-left, top-right,
// bottom-right in the view.
void AppendBillboards(const RenderFrame::Particles& particles, const glm::mat4& view,
                      std::vector<RenderFrame::Vertex>& vertices, std::vector<std::uint32_t>& indices);

// A strip along the ribbon's points, each point widened across the line and across the direction to
// the viewer, so the strip shows its face from wherever it is seen. u runs 0..1 along the length,
// v 0..1 across. Fewer than two points draw nothing.
void AppendRibbon(const RenderFrame::Ribbon& ribbon, glm::vec3 viewPosition, std::vector<RenderFrame::Vertex>& vertices,
                  std::vector<std::uint32_t>& indices);

}  // namespace Engine::CameraFacing

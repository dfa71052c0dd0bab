/*
 * Refuses every capture with an error log, since a headless backend has no pixels to write.
 */
#include "engine/render/null_render_backend.h"

#include "engine/core/console.h"

namespace Engine {

bool NullRenderBackend::CaptureFrame(const std::filesystem::path& path) {
  Console::Error("No frame to capture into " + path.string() + ": rendering is headless");
  return false;
}

}  // namespace Engine

/*
 * Switches the preview camera between off and drawing into one shared texture. Prepare does the
 * one-time camera setup and is reached from both Start and StartRender, so rendering can be asked
 * for before Start has run. StartRender then replaces the texture if its size or anti-aliasing no
 * longer fits, and StopRender undoes the camera's part alone.
 */
#include "game/foundation/utils/render_to_texture_script.h"

#include "engine/scene/ref_remap.h"

namespace Utils {

std::shared_ptr<Engine::RenderTexture> RenderToTextureScript::MakeTexture() const {
  auto texture = std::make_shared<Engine::RenderTexture>(renderResolution.width, renderResolution.height, kDepthBits);
  texture->SetAntiAliasing(renderResolution.antiAliasing);
  return texture;
}

void RenderToTextureScript::Prepare() {
  auto* camera = previewCamera.Get();
  // prepared_ stays false while the camera is missing, so a later call can still do the setup.
  if (prepared_ || camera == nullptr) return;
  prepared_ = true;
  texture_ = MakeTexture();
  // A preview over the interface must not paint the screen behind it: clear to transparent white.
  if (camera->clearFlags == Engine::CameraClearFlags::Nothing || camera->clearFlags == Engine::CameraClearFlags::Depth) {
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
  }
  camera->SetEnabled(false);
}

void RenderToTextureScript::Start() {
  Prepare();
  started_ = true;
}

void RenderToTextureScript::StartRender(int width, int height, int antiAliasing) {
  // During rendering the new values are just stored; the texture follows at the next start after a
  // stop.
  renderResolution = ResolutionStruct(width, height, antiAliasing);
  StartRender();
}

void RenderToTextureScript::StartRender() {
  if (rendering_) return;
  Prepare();
  rendering_ = true;
  auto* camera = previewCamera.Get();
  if (camera == nullptr) return;
  if (!texture_ || texture_->Width() != renderResolution.width || texture_->Height() != renderResolution.height ||
      texture_->AntiAliasing() != renderResolution.antiAliasing) {
    texture_ = MakeTexture();
  }
  camera->SetEnabled(true);
  camera->targetTexture = texture_;
  for (auto& image : previewTexture) {
    if (auto* shown = image.Get()) {
      shown->SetEnabled(true);
      shown->renderTexture = texture_;
    }
  }
}

void RenderToTextureScript::StopRender() {
  if (!rendering_) return;
  rendering_ = false;
  if (auto* camera = previewCamera.Get()) {
    // The images stay enabled and keep the texture.
    camera->targetTexture.reset();
    camera->SetEnabled(false);
  }
}

void RenderToTextureScript::OnEnable() {
  // Enabling before Start has run is ignored.
  if (started_ && startStopOnEnable) StartRender();
}

void RenderToTextureScript::OnDisable() {
  if (started_ && startStopOnEnable) StopRender();
}

void RenderToTextureScript::RemapReferences(const Engine::RefRemap& remap) {
  remap(previewCamera);
  remap(previewTexture);
}

}  // namespace Utils

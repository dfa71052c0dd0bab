#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/raw_image.h"

namespace Utils {

// Points a preview camera at a texture of its own for interface images to show (a car turning in
// a garage slot, say). The camera stays off until rendering starts and keeps drawing every frame
// until it stops.
class RenderToTextureScript : public Engine::Behaviour {
 public:
  struct ResolutionStruct {
    ResolutionStruct() = default;
    ResolutionStruct(int w, int h) : width(w), height(h) {}
    ResolutionStruct(int w, int h, int aa) : width(w), height(h), antiAliasing(aa) {}
    int width = 512;
    int height = 512;
    int antiAliasing = 1;
  };

  static constexpr int kDepthBits = 16;

  Engine::Ref<Engine::Camera> previewCamera;
  std::vector<Engine::Ref<Engine::RawImage>> previewTexture;
  ResolutionStruct renderResolution;
  bool startStopOnEnable = false;

  void StartRender();
  void StartRender(int width, int height, int antiAliasing);
  void StopRender();
  bool isRendering() const { return rendering_; }
  const std::shared_ptr<Engine::RenderTexture>& Texture() const { return texture_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const Engine::RefRemap& remap) override;

 private:
  void Prepare();
  std::shared_ptr<Engine::RenderTexture> MakeTexture() const;

  std::shared_ptr<Engine::RenderTexture> texture_;
  bool prepared_ = false;
  bool started_ = false;
  bool rendering_ = false;
};

}  // namespace Utils

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/texture_source.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/ui_mesh.h"

namespace Engine {

class Canvas;
class RectTransform;
struct TextureImage;

// What the renderer needs to draw one graphic: its triangles in the element's space, the colour
// they are multiplied with, the canvas groups' alpha, the clipping rectangle in the root canvas's
// space, and the material and textures.
struct CanvasRendererData {
  UiMesh mesh;
  Color tint = Color::White();
  float alpha = 1.0f;
  std::optional<Rect> clipRect;
  std::string material;
  // The main texture's decoded pixels, when it has them.
  std::shared_ptr<const TextureImage> texture;
  // What the vertices sample, by their texture slot; slot 0 is the main texture. Never empty.
  std::vector<TextureSource> textures;
};

// Something drawn on a canvas. It can be hit by pointers where raycastTarget is set, and it fades
// its tint for selectable transitions.
class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  // The material's resource name; empty draws with the default interface material.
  std::string material;
  bool raycastTarget = true;

  RectTransform& GetRectTransform() const;
  Canvas* GetCanvas() const;

  // Whether a pointer at the screen point hits this graphic: it is active and enabled, a raycast
  // target, inside its rectangle, inside every clipping mask above it, and no canvas group above it
  // blocks raycasts.
  bool Raycast(Vector2 screenPoint) const { return Raycast(screenPoint, false); }
  // The same when the caller has brought the canvas's poses up to date just before.
  virtual bool Raycast(Vector2 screenPoint, bool posesCurrent) const;

  // The tint (the renderer's colour, multiplied with `color`) moves to the target over the duration;
  // 0 sets it at once.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  Color RendererColor() const { return tint_; }

  virtual void SetNativeSize() {}
  virtual std::shared_ptr<const TextureImage> MainTexture() const { return nullptr; }
  // What the mesh's texture slots sample (slot 0 first); by default the main texture alone.
  virtual std::vector<TextureSource> TextureSources() const { return {TextureSource{MainTexture(), nullptr, false}}; }

  // Gathers what the renderer draws.
  CanvasRendererData BuildRendererData() const;
  // The graphic's own mesh built anew, whatever vertex data was pushed.
  UiMesh BuildMesh() const;
  // What is drawn: the pushed vertex data, else the graphic's own mesh, kept from the last call
  // while what it is made from is unchanged.
  const UiMesh& CurrentMesh() const;

  // Vertices pushed by an effect that moves them itself every frame (a waving title): drawn instead
  // of the graphic's own mesh until cleared, so the effect never has to lay the text out again.
  void SetVertexData(UiMesh mesh) { vertexData_ = std::move(mesh); }
  void ClearVertexData() { vertexData_.reset(); }
  const std::optional<UiMesh>& VertexData() const { return vertexData_; }

 protected:
  Graphic() = default;
  // The copy finds its own rectangle again.
  Graphic(const Graphic& other)
      : Behaviour(other),
        color(other.color),
        material(other.material),
        raycastTarget(other.raycastTarget),
        tint_(other.tint_),
        fade_(other.fade_) {}
  void Awake() override;
  void Update() override;
  // Default: one quad over the rectangle in `color`.
  virtual void OnPopulateMesh(UiMesh& mesh) const;
  // Writes everything OnPopulateMesh reads (fields, the rectangle, the canvas's settings, what a
  // sprite or the glyph atlas holds), so that the mesh is built again exactly when one of them
  // changed. The default tells nothing and the mesh is built on every call; a graphic that
  // overrides OnPopulateMesh overrides this beside it, or leaves it so.
  virtual bool DescribeMesh(MeshInputs& inputs) const;
  // What the default mesh reads: the rectangle and the colour.
  void DescribeRectAndColor(MeshInputs& inputs) const;

 private:
  struct Fade {
    Color from;
    Color to;
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool ignoreTimeScale = false;
  };
  Color tint_ = Color::White();
  std::optional<Fade> fade_;
  std::optional<UiMesh> vertexData_;
  mutable Ref<RectTransform> rect_;
  // The mesh last built and what it was built from; `nextInputs_` is only the buffer the next
  // record is written into. A copy builds its own.
  struct MeshCache {
    MeshCache() = default;
    MeshCache(const MeshCache&) {}
    MeshCache& operator=(const MeshCache&) { return *this; }
    UiMesh mesh;
    MeshInputs inputs;
    MeshInputs nextInputs;
    bool valid = false;
  };
  mutable MeshCache meshCache_;
};

}  // namespace Engine

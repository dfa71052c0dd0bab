/*
 * Supplies an interface element's mesh, its tint and its answer to a pointer hit. Subclasses fill
 * the mesh through OnPopulateMesh and can describe its inputs through DescribeMesh, which lets
 * CurrentMesh reuse the cached result. Fades change the tint in Update and leave the mesh alone,
 * so they cause no rebuild.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clipping.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace Engine {

RectTransform& Graphic::GetRectTransform() const {
  if (auto* rect = rect_.Get()) return *rect;
  auto& rect = EnsureRectTransform(GameObject());
  rect_ = &rect;
  return rect;
}

Canvas* Graphic::GetCanvas() const { return Canvas::Of(GameObject()); }

void Graphic::Awake() { EnsureRectTransform(GameObject()); }

bool Graphic::Raycast(Vector2 screenPoint, bool posesCurrent) const {
  if (!IsActiveAndEnabled() || !raycastTarget || GetCanvas() == nullptr) return false;
  if (!RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint, posesCurrent)) return false;
  if (!CanvasGroup::AllowsRaycasts(GameObject())) return false;
  return Clipping::AllowsScreenPoint(GameObject(), screenPoint, posesCurrent);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  if (!useAlpha) target.a = tint_.a;
  // Besides applying the target at once, this keeps a zero duration out of the division in Update.
  if (duration <= 0.0f) {
    tint_ = target;
    fade_.reset();
    return;
  }
  fade_ = Fade{tint_, target, duration, 0.0f, ignoreTimeScale};
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // Copies the tint as it is now, so an alpha fade begun during a colour fade freezes the colour
  // part way.
  Color target = tint_;
  target.a = alpha;
  CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::Update() {
  if (!fade_) return;
  fade_->elapsed += fade_->ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  const float t = std::clamp(fade_->elapsed / fade_->duration, 0.0f, 1.0f);
  tint_ = Color::Lerp(fade_->from, fade_->to, t);
  if (t >= 1.0f) fade_.reset();
}

void Graphic::OnPopulateMesh(UiMesh& mesh) const {
  mesh.AddQuad(GetRectTransform().Rect(), Rect{0, 0, 1, 1}, color);
}

UiMesh Graphic::BuildMesh() const {
  UiMesh mesh;
  OnPopulateMesh(mesh);
  return mesh;
}

// False means the inputs are unknown, so CurrentMesh repopulates on each call. An override that
// returns true must add everything its OnPopulateMesh reads, or a stale mesh is returned.
bool Graphic::DescribeMesh(MeshInputs&) const { return false; }

void Graphic::DescribeRectAndColor(MeshInputs& inputs) const {
  inputs.Add(GetRectTransform().Rect());
  inputs.Add(color);
}

const UiMesh& Graphic::CurrentMesh() const {
  // Explicit vertex data replaces the generated mesh and bypasses the cache.
  if (vertexData_) return *vertexData_;
  auto& cache = meshCache_;
  cache.nextInputs.Clear();
  const bool described = DescribeMesh(cache.nextInputs);
  if (described && cache.valid && cache.nextInputs == cache.inputs) return cache.mesh;
  cache.mesh.Clear();
  OnPopulateMesh(cache.mesh);
  // The inputs just described become the key for the mesh just built.
  std::swap(cache.inputs, cache.nextInputs);
  cache.valid = described;
  return cache.mesh;
}

CanvasRendererData Graphic::BuildRendererData() const {
  CanvasRendererData data;
  data.mesh = CurrentMesh();
  data.tint = tint_;
  data.alpha = CanvasGroup::EffectiveAlpha(GameObject());
  data.clipRect = Clipping::ClipRect(GameObject());
  data.material = material;
  data.texture = MainTexture();
  data.textures = TextureSources();
  if (data.textures.empty()) data.textures.emplace_back();
  return data;
}

}  // namespace Engine

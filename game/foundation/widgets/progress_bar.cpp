/*
 * Paints the segments found in Awake one after another, with a single index that successes and
 * fails both advance, so the two counts together cannot pass the number of segments. Clear
 * repaints and rewinds.
 */
#include "game/foundation/widgets/progress_bar.h"

#include "engine/render/material.h"

void ProgressBar::Awake() {
  auto* parent = progressParent.Get();
  if (parent == nullptr) return;
  for (auto* part : parent->GameObject().GetComponentsInChildren<Engine::MeshRenderer>(true)) {
    progressParts_.emplace_back(part);
  }
  // The first segment's colour stands for them all: Clear paints every segment with it.
  if (!progressParts_.empty()) defaultColor_ = progressParts_.front()->EffectiveColor(Engine::Material::kColor);
}

void ProgressBar::SetColor(Engine::MeshRenderer& part, Engine::Color color) {
  if (auto material = part.GetMaterial()) material->SetColor(Engine::Material::kColor, color);
}

bool ProgressBar::ColorNext(Engine::Color color) {
  if (partIndex_ >= static_cast<int>(progressParts_.size())) return false;
  // A destroyed segment still uses up its turn.
  if (auto* part = progressParts_[partIndex_].Get()) SetColor(*part, color);
  ++partIndex_;
  return true;
}

void ProgressBar::AddSuccess() {
  if (!ColorNext(successColor)) return;
  ++successCount_;
  // A fail puts this out of reach until Clear: of 5 segments, 1 fail leaves at most 4 successes.
  if (successCount_ == static_cast<int>(progressParts_.size())) AllFilledWithGreen.Raise();
}

void ProgressBar::AddFail() {
  if (ColorNext(failColor)) ++failCount_;
}

void ProgressBar::Clear() {
  for (const auto& ref : progressParts_) {
    if (auto* part = ref.Get()) SetColor(*part, defaultColor_);
  }
  partIndex_ = 0;
  successCount_ = 0;
  failCount_ = 0;
}

#include "game/foundation/ui/loading_title.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"

void LoadingTitle::OnEnable() { timeCounter_ = 0.0f; }

void LoadingTitle::Update() {
  auto* text = titleText.Get();
  if (text == nullptr) return;
  timeCounter_ += ::Engine::Time::DeltaTime();
  const LaidOut& laidOut = TakeLaidOut(*text);
  // The phase spreads over the per-character buffer, which is never smaller than the text.
  const std::size_t bufferSize = std::max<std::size_t>(laidOut.characterCount, 1);

  ::Engine::UiMesh mesh = laidOut.mesh;
  for (const auto& quad : laidOut.quads) {
    const float phase = PhaseOf(quad.character, bufferSize);
    const ::Engine::Vector3 offset{xOffset.Evaluate(phase), yOffset.Evaluate(phase), 0.0f};
    const ::Engine::Color color = textGradient.Evaluate(phase);
    for (std::size_t corner = 0; corner < 4; ++corner) {
      auto& vertex = mesh.vertices[quad.firstVertex + corner];
      vertex.position = laidOut.mesh.vertices[quad.firstVertex + corner].position + offset;
      vertex.color = color;
    }
  }
  // One push for the whole text: the renderer never sees a half-moved title.
  text->SetVertexData(std::move(mesh));
}

float LoadingTitle::PhaseOf(std::size_t character, std::size_t bufferSize) const {
  const float raw = timeCounter_ + duration * static_cast<float>(character) / static_cast<float>(bufferSize);
  return raw - std::floor(raw);
}

const LoadingTitle::LaidOut& LoadingTitle::TakeLaidOut(const ::Engine::Text& text) {
  if (laidOut_) return *laidOut_;
  LaidOut laidOut;
  laidOut.mesh = text.BuildMesh();
  const auto characters = text.Characters();
  laidOut.characterCount = characters.size();
  // The text draws one quad per visible character, in character order; sprites it cannot find are
  // left out of its mesh, so they are left out here too.
  std::size_t vertex = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const auto& character = characters[i];
    if (!character.visible) continue;
    if (character.isSprite) {
      const bool drawn = text.spriteAsset && character.spriteIndex >= 0 &&
                         character.spriteIndex < static_cast<int>(text.spriteAsset->sprites.size());
      if (!drawn) continue;
    }
    if (vertex + 4 > laidOut.mesh.vertices.size()) break;
    laidOut.quads.push_back({i, vertex});
    vertex += 4;
  }
  laidOut_ = std::move(laidOut);
  return *laidOut_;
}

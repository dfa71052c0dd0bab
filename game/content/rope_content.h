#pragma once

namespace Engine {
class SceneObject;
}

namespace Game::Rope {
class BoneRope;
}

namespace Game::Content {

// Bones under the rope: one for each sample of its resolution and one for the far end.
inline constexpr int kRopeBones = 16;

// The rope under the match's object: "Rope" with its capsule and its bones, each a thin segment
// that reaches from the bone back towards the one before it. It starts shrunk to nothing and
// switched off; the level hooks its ends to the cars, enables and shows it.
Game::Rope::BoneRope& AddRope(Engine::SceneObject& match);

}  // namespace Game::Content

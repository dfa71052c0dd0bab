/*
 * Keeps the current world's table of prefab builders and builds trees from it. Instantiate holds
 * activation while the builder fills a new root, then releases it, so components wake only once
 * the tree is complete.
 */
#include "engine/scene/prefabs.h"

#include "engine/core/console.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Engine {

namespace {
constexpr std::string_view kUnknownPrefab = "Prefab not found: ";
constexpr std::string_view kEmptyBuilder = "Prefab registered without a builder: ";

// For "Cars/Police" the slash is at 4, so the name is the text from 5, "Police"; a path without a
// slash is used whole.
std::string LastSegment(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

void Prefabs::Register(std::string path, PrefabBuilder builder) {
  if (!builder) {
    Console::Error(std::string(kEmptyBuilder) + path);
    return;
  }
  World::Current().Prefabs().builders[std::move(path)] = std::move(builder);
}

bool Prefabs::Contains(std::string_view path) {
  const auto& builders = World::Current().Prefabs().builders;
  return builders.find(path) != builders.end();
}

SceneObject* Prefabs::Instantiate(std::string_view path, Transform* parent) {
  auto& world = World::Current();
  const auto& builders = world.Prefabs().builders;
  auto it = builders.find(path);
  if (it == builders.end()) {
    Console::Error(std::string(kUnknownPrefab) + std::string(path));
    return nullptr;
  }
  auto builder = it->second;  // the builder may register prefabs
  auto& lifecycle = world.Lifecycles();
  lifecycle.HoldActivation();
  auto& root = SceneObject::Create(LastSegment(path));
  Ref<SceneObject> result(&root);
  if (parent != nullptr) root.Transform().SetParent(parent, false);
  // Guarded so that a builder that throws still reaches the release below, without which new
  // objects would stay pending.
  CallGuarded([&] { builder(root); }, &root);
  lifecycle.ReleaseActivation();
  // Null if a callback has destroyed the root by now.
  return result.Get();
}

}  // namespace Engine

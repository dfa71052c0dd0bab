/*
 * Works on node trees and on the list of loaded scenes: it changes layers, reorders siblings and
 * finds the main scene. The header's search templates build on this, taking MainScene as the
 * default scene and LoadedScenes as the list to go through.
 */
#include "game/foundation/utils/node_utils.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

namespace Utils {
namespace {

constexpr const char* kMainSceneMark = "main";

// The main scene's index lives with the world, so a new world looks it up afresh.
struct MainSceneIndex {
  // Empty means not looked up yet; 0 could not say that, being a valid index.
  std::optional<int> index;
};

std::string Lower(std::string text) {
  // The unsigned char parameter matters because tolower is undefined for negative values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

int FindMainSceneIndex() {
  for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i) {
    if (auto* scene = Engine::SceneManager::GetSceneAt(i); scene != nullptr) {
      if (Lower(scene->Name()).find(kMainSceneMark) != std::string::npos) return i;
    }
  }
  // Also reached when no scene is loaded, so the index may not refer to a scene.
  return 0;
}

}  // namespace

void NodeUtils::SetLayerRecursively(Engine::SceneObject& node, int layer) {
  if (node.CompareTag(kIgnoreDeepLayerChangeTag)) return;
  node.SetLayer(layer);
  auto& transform = node.Transform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) SetLayerRecursively(transform.GetChild(i).GameObject(), layer);
}

void NodeUtils::SortByZPosition(Engine::Transform& node) {
  std::vector<Engine::Transform*> children;
  // The pointers are collected first because SetSiblingIndex changes the order that GetChild
  // reads.
  for (std::size_t i = 0; i < node.ChildCount(); ++i) children.push_back(&node.GetChild(i));
  // A stable sort keeps children with equal z in their current order.
  std::stable_sort(children.begin(), children.end(),
                   [](const auto* a, const auto* b) { return a->Position().z < b->Position().z; });
  // Placing from index 0 upwards leaves the children already placed where they are.
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->SetSiblingIndex(static_cast<int>(i));
}

Engine::Scene* NodeUtils::MainScene() {
  auto& cached = Engine::World::Current().Extension<MainSceneIndex>();
  if (!cached.index) cached.index = FindMainSceneIndex();
  return Engine::SceneManager::GetSceneAt(*cached.index);
}

std::vector<Engine::Scene*> NodeUtils::LoadedScenes() {
  std::vector<Engine::Scene*> scenes;
  for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i) {
    if (auto* scene = Engine::SceneManager::GetSceneAt(i)) scenes.push_back(scene);
  }
  return scenes;
}

}  // namespace Utils

#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class SceneObject;
class Transform;

// Fills a fresh root object (named after the last part of the path) with components and children.
using PrefabBuilder = std::function<void(SceneObject& root)>;

struct PrefabTable {
  std::map<std::string, PrefabBuilder, std::less<>> builders;
};

// Prefabs of the current world: builders registered by resource path ("GameController",
// "Cars/Police"). Instantiating one builds the tree and then creates it inside the call, as
// Instantiate does with a copy.
class Prefabs {
 public:
  static void Register(std::string path, PrefabBuilder builder);
  static bool Contains(std::string_view path);
  // Unknown path: error log and null.
  static SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);
};

}  // namespace Engine

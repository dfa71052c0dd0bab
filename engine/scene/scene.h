#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

class SceneObject;

// A loaded scene: it owns its objects. Made and destroyed by the SceneManager; a Ref<Scene> reads
// as empty once the scene is unloaded.
class Scene final : public Object {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene() override;

  // The position of the scene's builder in registration order; -1 for scenes made at run time.
  int BuildIndex() const { return buildIndex_; }
  bool IsLoaded() const { return loaded_; }
  std::size_t RootCount() const { return roots_.size(); }
  std::vector<SceneObject*> RootObjects() const { return roots_; }
  std::size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Transform;
  friend class Lifecycle;

  void Adopt(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> Release(SceneObject& object);

  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // every object, any depth, creation order
  std::vector<SceneObject*> roots_;                    // sibling order of the roots
};

}  // namespace Engine

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/sibling_list.h"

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
  std::size_t RootCount() const { return roots_.Size(); }
  std::vector<SceneObject*> RootObjects() const;
  std::size_t ObjectCount() const { return objects_.size() - releasedSlots_; }

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Transform;
  friend class Lifecycle;

  void Adopt(std::unique_ptr<SceneObject> object);
  // Takes the object (and only it) out of the scene, and out of its roots when it is one.
  std::unique_ptr<SceneObject> Release(SceneObject& object);

  int buildIndex_;
  bool loaded_ = false;
  // Every object, any depth, in the order it came; a released one leaves an empty slot until the
  // empty slots outnumber the objects, so a release costs no search and no shift.
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::size_t releasedSlots_ = 0;
  SiblingList roots_;  // the roots' transforms, in sibling order
};

}  // namespace Engine

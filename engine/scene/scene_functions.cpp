/*
 * Copies object trees, queues destruction, walks the loaded scenes and posts named messages to the
 * main thread. Both copying overloads and the component variant go through one routine: it holds
 * activation, copies the tree depth-first while recording original-to-copy pairs, rewrites the
 * copies' references, then releases activation. The map belongs to the caller, so the component
 * variant can look up its own copy once the routine returns.
 */
#include "engine/scene/scene_functions.h"

#include <optional>
#include <typeinfo>

#include "engine/core/console.h"
#include "engine/core/exception.h"
#include "engine/core/main_thread.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace Engine {

namespace {
constexpr std::string_view kCloneSuffix = "(Clone)";
constexpr std::string_view kNotCloneable = "Component cannot be cloned and is left out of the copy: ";
constexpr std::string_view kNoObject = "SendMessage: no active object named ";
constexpr std::string_view kNoReceiver = "SendMessage: no receiver for ";
}  // namespace

// Builds copies while activation is held, so the whole copy exists (and its Refs are remapped)
// before any of its components is created.
class Instantiation {
 public:
  struct Pose {
    glm::vec3 position;
    glm::quat rotation;
  };

  static SceneObject& Run(const SceneObject& original, Transform* parent, const std::optional<Pose>& pose,
                          RefRemap& remap) {
    auto& lifecycle = World::Current().Lifecycles();
    lifecycle.HoldActivation();
    std::vector<Ref<Component>> copies;
    auto& root = CopyTree(original, parent, remap, copies);
    root.SetName(original.Name() + std::string(kCloneSuffix));
    auto& transform = root.Transform();
    if (parent == nullptr) {
      // CopyTree has set the original's local values, which for a parentless copy would lose what
      // the original's parents add. With an unscaled, unrotated parent at x = 10 and a local x of
      // 1, the copy's local x goes from 1 to 11 here.
      transform.localPosition_ = original.Transform().Position();
      transform.localRotation_ = original.Transform().Rotation();
      transform.localScale_ = original.Transform().LossyScale();
      transform.Moved();
    }
    // Comes after the block above, which would otherwise overwrite the requested pose of a
    // parentless copy.
    if (pose) transform.SetPositionAndRotation(pose->position, pose->rotation);
    // Waits for the whole tree, as a Ref may name an object that is copied later than the
    // component holding it.
    for (auto& copy : copies) {
      if (copy) CallGuarded([&] { copy->RemapReferences(remap); }, copy.Get());
    }
    // Taken before the release, which runs Awake and OnEnable: those may destroy the copy, and a
    // plain reference could not show it.
    Ref<SceneObject> result(&root);
    lifecycle.ReleaseActivation();
    if (!result) throw Exception("The copy was destroyed while it was being created");
    return *result;
  }

 private:
  static SceneObject& CopyTree(const SceneObject& source, Transform* parent, RefRemap& remap,
                               std::vector<Ref<Component>>& copies) {
    auto& copy = SceneObject::Create(source.Name());
    copy.tag_ = source.tag_;
    copy.layer_ = source.layer_;
    copy.static_ = source.static_;
    copy.activeSelf_ = source.activeSelf_;
    auto& transform = copy.Transform();
    if (parent != nullptr) transform.SetParent(parent, false);
    // activeSelf_ was written directly, past SetActive, so the refresh SetActive would make is
    // made here, with the parent already in place.
    World::Current().Lifecycles().RefreshHierarchy(copy);
    const auto& sourceTransform = source.Transform();
    transform.localPosition_ = sourceTransform.localPosition_;
    transform.localRotation_ = sourceTransform.localRotation_;
    transform.localScale_ = sourceTransform.localScale_;
    transform.Moved();
    remap.Add(source, copy);
    remap.Add(sourceTransform, transform);

    // Starts at 1: slot 0 is the Transform, which Create has made and the lines above have filled
    // and mapped.
    for (std::size_t i = 1; i < source.components_.size(); ++i) {
      const Component& component = *source.components_[i];
      auto clone = component.CloneComponent();
      if (!clone) {
        // A skipped component gets no map entry, so Refs to it inside the copied tree go on naming
        // the original.
        Console::Error(std::string(kNotCloneable) + typeid(component).name(), &component);
        continue;
      }
      auto& attached = copy.Attach(std::move(clone));
      remap.Add(component, attached);
      copies.emplace_back(&attached);
    }
    for (std::size_t i = 0; i < sourceTransform.ChildCount(); ++i) {
      CopyTree(sourceTransform.GetChild(i).GameObject(), &transform, remap, copies);
    }
    return copy;
  }
};

void Destroy(Object& object) { World::Current().Lifecycles().QueueDestroy(object); }

void Destroy(const Ref<Object>& object) {
  if (object) Destroy(*object);
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
  RefRemap remap;
  return Instantiation::Run(original, parent, std::nullopt, remap);
}

SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
  RefRemap remap;
  return Instantiation::Run(original, parent, Instantiation::Pose{position, rotation}, remap);
}

Component& detail::InstantiateComponent(const Component& original, Transform* parent) {
  RefRemap remap;
  Instantiation::Run(original.GameObject(), parent, std::nullopt, remap);
  // Transforms are mapped too, so one can be asked for here. Null means CopyTree left the
  // component out.
  auto* copy = dynamic_cast<Component*>(remap.Find(&original));
  if (copy == nullptr) throw Exception(std::string(kNotCloneable) + typeid(original).name());
  return *copy;
}

// f cannot stop the walk, so a search for one object has to keep its first match and ignore the
// later calls.
void ForEachLoadedObject(bool includeInactive, const std::function<void(SceneObject&)>& f) {
  // Snapshots of roots and trees: f may change the hierarchy.
  for (auto* scene : SceneManager::AllLoadedScenes()) {
    for (auto* root : scene->RootObjects()) {
      for (auto* transform : root->GetComponentsInChildren<Transform>(includeInactive)) f(transform->GameObject());
    }
  }
}

void SendMessage(std::string objectName, std::string methodName, std::string argument) {
  PostToMainThread([objectName = std::move(objectName), methodName = std::move(methodName),
                    argument = std::move(argument)] {
    // Looked up when the task runs, not when it was posted, so objects created or renamed in
    // between count.
    auto* object = SceneObject::Find(objectName);
    if (object == nullptr) {
      Console::Warning(std::string(kNoObject) + objectName);
      return;
    }
    if (!object->SendMessage(methodName, argument)) {
      Console::Warning(std::string(kNoReceiver) + methodName + " on " + objectName, object);
    }
  });
}

}  // namespace Engine

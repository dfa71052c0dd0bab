#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/exception.h"
#include "engine/core/ref.h"
#include "engine/core/type_name.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/transform.h"
#include "game/foundation/pools/node_pool_item.h"

namespace Utils {

// A pool of scene objects cloned from a template found under a base node. Free items wait there,
// deactivated, and are handed out last-returned first; items in use are kept in hand-out order.
//
// A handle: copies share one pool. The items' return handler holds the pool weakly, so an item that
// outlives its pool returns to nothing instead of into freed memory.
template <typename T>
  requires std::is_base_of_v<NodePoolItem, T>
class NodePool {
 public:
  using ReturnCallback = std::function<void(T&)>;

  NodePool() : state_(std::make_shared<State>()) { state_->returnHandler = MakeReturnHandler(state_); }
  explicit NodePool(::Engine::Transform& transform, ReturnCallback onReturnToPool = {}) : NodePool() {
    Init(transform, std::move(onReturnToPool));
  }

  // Adopts every T under the node (itself and its descendants, inactive ones too, in hierarchy
  // order): the first becomes the template, each is subscribed and put on the free stack.
  void Init(::Engine::Transform& transform, ReturnCallback onReturnToPool = {});

  T& GetItem();
  void AddItem(T& item) { AddTo(*state_, item); }
  template <typename U>
    requires(std::same_as<U, NodePoolItem> && !std::same_as<T, NodePoolItem>)
  void AddItem(U& item) {
    if (auto* typed = dynamic_cast<T*>(&item)) {
      AddTo(*state_, *typed);
    } else {
      ::Engine::Console::Error("NodePool: " + item.Name() + " is not a pooled " + ::Engine::DemangledName(typeid(T)));
    }
  }

  // Returns every item in use through its own ReturnObjectToPool.
  // Called through the base, so a type that overrides one form does not hide the other.
  void Clear() { ClearWith([](T& item) { static_cast<NodePoolItem&>(item).ReturnObjectToPool(); }); }
  void Clear(bool resetTransform) {
    ClearWith([resetTransform](T& item) { static_cast<NodePoolItem&>(item).ReturnObjectToPool(resetTransform); });
  }

  const std::vector<::Engine::Ref<T>>& ReleasedItems() const { return state_->releasedItems; }
  int FreeItems() const {
    return static_cast<int>(std::count_if(state_->poolItems.begin(), state_->poolItems.end(),
                                          [](const ::Engine::Ref<T>& item) { return static_cast<bool>(item); }));
  }
  bool IsInited() const { return static_cast<bool>(state_->baseTransform); }
  T* Origin() const { return state_->origin.Get(); }

 private:
  struct State {
    ::Engine::Ref<T> origin;
    ::Engine::Ref<::Engine::Transform> baseTransform;
    std::vector<::Engine::Ref<T>> poolItems;
    std::vector<::Engine::Ref<T>> releasedItems;
    ReturnCallback onReturnToPool;
    NodePoolItem::ReturningToPool returnHandler;
  };

  static NodePoolItem::ReturningToPool MakeReturnHandler(const std::shared_ptr<State>& state) {
    std::weak_ptr<State> weak = state;
    return NodePoolItem::ReturningToPool([weak](NodePoolItem& item) {
      auto pool = weak.lock();
      if (!pool) return;
      if (auto* typed = dynamic_cast<T*>(&item)) AddTo(*pool, *typed);
    });
  }

  static bool Contains(const std::vector<::Engine::Ref<T>>& items, const T& item) {
    return std::any_of(items.begin(), items.end(), [&](const ::Engine::Ref<T>& ref) { return ref.Get() == &item; });
  }

  static void AddTo(State& pool, T& item) {
    std::erase_if(pool.releasedItems, [&](const ::Engine::Ref<T>& ref) { return ref.Get() == &item; });
    if (Contains(pool.poolItems, item)) return;
    item.SetEnabled(false);
    item.GameObject().SetActive(false);
    item.Transform().SetParent(pool.baseTransform.Get(), true);
    pool.poolItems.emplace_back(&item);
    if (pool.onReturnToPool) pool.onReturnToPool(item);
  }

  T& MakeClone(State& pool);
  void ClearWith(const std::function<void(T&)>& returnItem);

  std::shared_ptr<State> state_;
};

template <typename T>
  requires std::is_base_of_v<NodePoolItem, T>
void NodePool<T>::Init(::Engine::Transform& transform, ReturnCallback onReturnToPool) {
  State& pool = *state_;
  pool.baseTransform = &transform;
  pool.onReturnToPool = std::move(onReturnToPool);
  for (T* item : transform.GameObject().template GetComponentsInChildren<T>(true)) {
    if (!pool.origin) pool.origin = item;
    item->Init(pool.returnHandler);
    AddTo(pool, *item);
  }
}

template <typename T>
  requires std::is_base_of_v<NodePoolItem, T>
T& NodePool<T>::MakeClone(State& pool) {
  T* origin = pool.origin.Get();
  if (origin == nullptr) {
    throw ::Engine::Exception("NodePool of " + ::Engine::DemangledName(typeid(T)) +
                              " has no template: nothing of that type was found under its base node");
  }
  T& clone = ::Engine::Instantiate(*origin, pool.baseTransform.Get());
  clone.GameObject().SetName(origin->GameObject().Name());
  clone.Init(pool.returnHandler);
  AddTo(pool, clone);
  return clone;
}

template <typename T>
  requires std::is_base_of_v<NodePoolItem, T>
T& NodePool<T>::GetItem() {
  State& pool = *state_;
  // Items destroyed while they waited are dropped here rather than handed out.
  while (!pool.poolItems.empty() && !pool.poolItems.back()) pool.poolItems.pop_back();
  if (pool.poolItems.empty()) MakeClone(pool);
  T& item = *pool.poolItems.back();
  pool.poolItems.pop_back();
  item.GameObject().SetActive(true);
  item.SetEnabled(true);
  pool.releasedItems.emplace_back(&item);
  item.OnGetFromPool();
  return item;
}

template <typename T>
  requires std::is_base_of_v<NodePoolItem, T>
void NodePool<T>::ClearWith(const std::function<void(T&)>& returnItem) {
  // A snapshot, so the walk ends even when an item's return does not reach the pool (an override
  // that skips the announcement, a handler someone removed): such an item is taken back directly.
  const auto inUse = state_->releasedItems;
  for (const auto& ref : inUse) {
    T* item = ref.Get();
    if (item == nullptr || !Contains(state_->releasedItems, *item)) continue;
    returnItem(*item);
    if (Contains(state_->releasedItems, *item)) {
      ::Engine::Console::Warning("NodePool: " + item->GameObject().Name() +
                                 " did not come back through its return handler; taken back directly");
      AddTo(*state_, *item);
    }
  }
  std::erase_if(state_->releasedItems, [](const ::Engine::Ref<T>& ref) { return !ref; });
}

}  // namespace Utils

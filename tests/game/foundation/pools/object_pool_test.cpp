/*
 * Checks the order in which a pool hands out items, when it reuses items still in use, and how a
 * group picks a pool from a scene hierarchy by seed. The pool is tested with plain integers, the
 * group with one child node per pool.
 */
#include "game/foundation/pools/object_pool.h"

#include <gtest/gtest.h>

#include <array>

#include "game/foundation/pools/node_pools_group.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

TEST(ObjectPoolTest, PopsOldestFreeAndLoopsOnlyWhenAsked) {
  const std::array<int, 2> items{1, 2};
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    Utils::ObjectPool<int> pool;
    pool.InitPool(items, loop);
    EXPECT_EQ(pool.Pop(), 1);
    EXPECT_EQ(pool.Pop(), 2);
    // Empty: a looping pool takes back the item taken longest ago.
    EXPECT_EQ(pool.Pop(), loop ? std::optional<int>(1) : std::nullopt);
    // Item 2 is out in both runs, so the first push frees it and the second must change nothing:
    // one free item, not two.
    pool.Push(2);
    pool.Push(2);
    EXPECT_EQ(pool.FreeCount(), 1u);
    pool.Clear();
    EXPECT_EQ(pool.TakenCount(), 0u);
    EXPECT_EQ(pool.FreeCount(), 2u);
  }
}

class Chunk : public Utils::NodePoolItem {};

using NodePoolsGroupTest = Engine::Testing::WorldTest;

TEST_F(NodePoolsGroupTest, OnePoolPerChildChosenBySeed) {
  auto& parent = Engine::SceneObject::Create("Pools");
  for (const char* name : {"Desert", "Forest", "City"}) {
    auto& child = Engine::SceneObject::Create(name);
    child.Transform().SetParent(&parent.Transform());
    auto& item = Engine::SceneObject::Create(std::string(name) + " chunk");
    item.Transform().SetParent(&child.Transform());
    item.AddComponent<Chunk>();
  }
  // A new group is built on each call, so equal sequences come from the seed and not from state
  // left by the last draw.
  auto draw = [&](std::int32_t seed) {
    Utils::NodePoolsGroup<Chunk> group(parent.Transform(), seed);
    std::vector<std::string> picked;
    for (int i = 0; i < 12; ++i) picked.push_back(group.GetPool().Origin()->GameObject().Name());
    return picked;
  };
  const auto first = draw(7);
  EXPECT_EQ(draw(7), first);
  for (const char* name : {"Desert chunk", "Forest chunk", "City chunk"}) {
    EXPECT_NE(std::find(first.begin(), first.end(), name), first.end()) << name;
  }
  // A parent without children is accepted by the constructor; the error comes with the first
  // request.
  Utils::NodePoolsGroup<Chunk> empty(Engine::SceneObject::Create("Empty").Transform(), 1);
  EXPECT_THROW(empty.GetItem(), Engine::Exception);
}

}  // namespace

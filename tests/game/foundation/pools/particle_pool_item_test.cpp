/*
 * Runs two pooled particle effects at once and checks that each goes back to its pool by itself
 * when its effect has ended.
 */
#include "game/foundation/pools/particle_pool_item.h"

#include <gtest/gtest.h>

#include "game/foundation/pools/node_pool.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using ParticlePoolItemTest = Engine::Testing::WorldTest;

TEST_F(ParticlePoolItemTest, ReturnsItselfWhenItsEffectHasFinished) {
  auto& effects = Engine::SceneObject::Create("Effects");
  auto& spark = Engine::SceneObject::Create("Spark");
  spark.Transform().SetParent(&effects.Transform());
  auto& particles = spark.AddComponent<Engine::ParticleSystem>();
  particles.main.duration = 0.5f;
  // A looping effect would not end by itself, so its item would stay out.
  particles.main.loop = false;
  particles.main.playOnAwake = false;
  particles.main.startLifetime = Engine::MinMaxCurve(0.25f);
  spark.AddComponent<Utils::ParticlePoolItem>().mainParticle = &particles;
  Utils::NodePool<Utils::ParticlePoolItem> pool(effects.Transform());

  // Two at once: the second is a clone whose particle reference points at its own system.
  auto& first = pool.GetItem();
  auto& second = pool.GetItem();
  ASSERT_NE(second.mainParticle.Get(), nullptr);
  EXPECT_EQ(&second.mainParticle->GameObject(), &second.GameObject());
  first.Show({1.0f, 2.0f, 3.0f});
  second.Show({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(first.Transform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));

  // Ten steps of 0.05 s make 0.5 s, the whole duration, but particles may live 0.25 s longer, so
  // both items must still be out.
  world_.StepFrames(10, 0.05);
  EXPECT_EQ(pool.ReleasedItems().size(), 2u);
  // Now 1.5 s have passed, well beyond 0.5 + 0.25 = 0.75 s.
  world_.StepFrames(20, 0.05);
  EXPECT_TRUE(pool.ReleasedItems().empty());
  EXPECT_EQ(pool.FreeItems(), 2);
}

}  // namespace

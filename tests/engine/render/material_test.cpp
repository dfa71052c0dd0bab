/*
 * Checks where a renderer's effective colours, floats and texture offsets come from: its property
 * block first, then its material, which may be the shared one or an instance of its own. Most
 * tests give two renderers the same blue paint, change one of them and look at the other, so that
 * a change leaking through the shared material shows. The remaining tests cover the defaults of an
 * empty material and the world bounds of a turned, stretched box.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_functions.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

class MaterialTest : public WorldTest {
 protected:
  MeshRenderer& MakeRenderer(const std::string& name, std::shared_ptr<Material> material) {
    auto& object = SceneObject::Create(name);
    object.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateBox());
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
  }
  // GoogleTest builds a new fixture for each test, so each one starts with its own blue paint and
  // cannot see another test's edits.
  std::shared_ptr<Material> paint_ = [] {
    auto material = std::make_shared<Material>("Car/Paint");
    material->SetMainColor(Color::Blue());
    material->SetFloat("_Glossiness", 0.5f);
    return material;
  }();
};

TEST_F(MaterialTest, PropertyBlocksOverridePerRendererWithoutTouchingTheSharedMaterial) {
  auto& red = MakeRenderer("red", paint_);
  auto& plain = MakeRenderer("plain", paint_);

  MaterialPropertyBlock block;
  block.SetColor(Material::kColor, Color::Red());
  red.SetPropertyBlock(block);
  block.SetColor(Material::kColor, Color::Green());  // the renderer kept its own copy

  EXPECT_EQ(red.EffectiveColor(Material::kColor), Color::Red());
  EXPECT_EQ(red.EffectiveFloat("_Glossiness"), 0.5f);  // not in the block: the material's
  EXPECT_EQ(plain.EffectiveColor(Material::kColor), Color::Blue());
  EXPECT_EQ(paint_->GetMainColor(), Color::Blue());
  EXPECT_EQ(red.SharedMaterial(), paint_);

  MaterialPropertyBlock copied;
  red.GetPropertyBlock(copied);
  EXPECT_EQ(copied.GetColor(Material::kColor), Color::Red());
  plain.SetPropertyBlock(copied);  // copying one renderer's paint onto another
  EXPECT_EQ(plain.EffectiveColor(Material::kColor), Color::Red());

  // Setting an emptied block amounts to removing it: the renderer reports no block and the
  // material's blue shows again.
  copied.Clear();
  red.SetPropertyBlock(copied);
  EXPECT_FALSE(red.HasPropertyBlock());
  EXPECT_EQ(red.EffectiveColor(Material::kColor), Color::Blue());
}

TEST_F(MaterialTest, AnInstanceMaterialIsMadeOnceAndLeavesTheSharedOneAlone) {
  auto& own = MakeRenderer("own", paint_);
  auto& other = MakeRenderer("other", paint_);
  auto instance = own.GetMaterial();
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(instance, paint_);
  // A second call must return the same instance, or the edits made through the first pointer would
  // not reach what the renderer draws.
  EXPECT_EQ(own.GetMaterial(), instance);
  instance->SetMainColor(Color::Yellow());
  instance->SetMainTextureOffset({0.25f, 0.5f});
  EXPECT_EQ(own.EffectiveColor(Material::kColor), Color::Yellow());
  EXPECT_EQ(own.EffectiveTextureOffset(Material::kMainTexture), glm::vec2(0.25f, 0.5f));
  EXPECT_EQ(other.EffectiveColor(Material::kColor), Color::Blue());
  EXPECT_EQ(paint_->MainTextureOffset(), glm::vec2(0.0f));
}

TEST_F(MaterialTest, ACloneGetsItsOwnInstanceMaterial) {
  auto& original = MakeRenderer("original", paint_);
  // The instance is made before the cloning on purpose. If the clone went on using it, the green
  // set below would turn the original green too.
  original.GetMaterial()->SetMainColor(Color::Red());
  auto& copy = *Instantiate(original.GameObject()).GetComponent<MeshRenderer>();
  copy.GetMaterial()->SetMainColor(Color::Green());
  EXPECT_EQ(original.EffectiveColor(Material::kColor), Color::Red());
  EXPECT_EQ(copy.EffectiveColor(Material::kColor), Color::Green());
}

TEST_F(MaterialTest, UnsetPropertiesReadAsNeutralValues) {
  Material material;
  EXPECT_EQ(material.ShaderName(), "Standard");
  EXPECT_EQ(material.GetColor("_EmissionColor"), Color::White());
  EXPECT_EQ(material.GetFloat("_Metallic"), 0.0f);
  EXPECT_EQ(material.GetTextureScale(Material::kMainTexture), glm::vec2(1.0f));
  EXPECT_EQ(material.GetTexture(Material::kMainTexture), nullptr);
  // An unset colour reads as white, so only HasColor can tell it from one that was set to white.
  EXPECT_FALSE(material.HasColor(Material::kColor));
}

TEST_F(MaterialTest, WorldBoundsFollowTheTransform) {
  auto& renderer = MakeRenderer("box", paint_);
  renderer.Transform().SetPosition({10, 0, 0});
  renderer.Transform().SetLocalScale({2, 1, 1});
  renderer.Transform().SetEulerAngles({0, 90, 0});
  // The unit box has half extents (0.5, 0.5, 0.5). The scale makes them (1, 0.5, 0.5), and the
  // quarter turn about y swaps x and z.
  const Bounds bounds = renderer.WorldBounds();
  EXPECT_NEAR(bounds.center.x, 10.0f, 1e-4f);
  EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-4f);  // the long side now lies along z
  EXPECT_NEAR(bounds.extents.z, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Engine::Testing

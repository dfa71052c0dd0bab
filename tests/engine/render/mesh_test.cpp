/*
 * Checks mesh data from its three sources: built-in shapes, vertices and triangles set by hand,
 * and OBJ text parsed directly or loaded from the resources folder. Bad input must leave a null
 * mesh or the previous triangles behind, together with an error in the log that the world fixture
 * records. The loading test redirects the static resources directory to a temporary folder and has
 * to put it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/app_paths.h"
#include "engine/render/mesh.h"
#include "engine/render/obj_loader.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using MeshTest = WorldTest;

void ExpectWellFormed(const Mesh& mesh, const std::string& label) {
  EXPECT_EQ(mesh.Triangles().size() % 3, 0u) << label;
  EXPECT_EQ(mesh.Normals().size(), mesh.VertexCount()) << label;
  EXPECT_EQ(mesh.Uvs().size(), mesh.VertexCount()) << label;
  // ASSERT leaves only this helper, at the first bad index, so the normals are then not checked
  // but the calling test goes on.
  for (auto index : mesh.Triangles()) ASSERT_LT(index, mesh.VertexCount()) << label;
  for (const auto& n : mesh.Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << label;
}

TEST_F(MeshTest, BuiltInShapesHaveTheirSizes) {
  struct Case {
    const char* label;
    std::shared_ptr<Mesh> mesh;
    glm::vec3 size;
  };
  const Case cases[] = {
      {"box", Mesh::CreateBox({2, 1, 4}), {2, 1, 4}},
      {"cylinder", Mesh::CreateCylinder(), {1, 2, 1}},
      {"plane", Mesh::CreatePlane(), {10, 0, 10}},
  };
  for (const auto& c : cases) {
    ExpectWellFormed(*c.mesh, c.label);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.mesh->GetBounds().Size(), c.size, 1e-4f))) << c.label;
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.mesh->GetBounds().center, glm::vec3(0.0f), 1e-4f))) << c.label;
  }
}

TEST_F(MeshTest, TrianglesNamingMissingVerticesAreRefused) {
  Mesh mesh("bad");
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}));
  // Three vertices allow the indices 0 to 2, so 3 is one past the end. The next call fails for not
  // being a whole triple. Both keep the earlier triangle and log one error each.
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
  EXPECT_FALSE(mesh.SetTriangles({0, 1}));
  EXPECT_EQ(mesh.Triangles().size(), 3u);
  EXPECT_EQ(CountLogs(LogKind::Error), 2);
}

TEST_F(MeshTest, ObjTextBecomesAMeshWithFannedFaces) {
  const char* text =
      "# a unit quad and a triangle\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
      "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
      "vn 0 0 -1\n"
      "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
      "f -4//1 -3//1 -2//1\n";
  // Negative indices count back from the latest vertex: with four vertices, -4, -3 and -2 name the
  // first three. These corners have no uv, so they cannot share the quad's vertices, which gives 4
  // + 3 = 7.
  auto mesh = ObjLoader::Parse(text, "quad");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Triangles().size(), 9u);  // a quad fans into two triangles, plus one
  EXPECT_EQ(mesh->VertexCount(), 7u);       // corners with other uv/normal pairs are their own vertices
  // Mirrored into the engine's handedness.
  EXPECT_FLOAT_EQ(mesh->GetBounds().Min().x, -1.0f);
  EXPECT_FLOAT_EQ(mesh->GetBounds().Max().x, 0.0f);
}

TEST_F(MeshTest, BadObjTextIsRefusedWithItsLine) {
  // In order: a missing coordinate, a coordinate that is no number, a face naming absent vertices,
  // and a face with only two corners.
  const char* cases[] = {"v 0 0\n", "v 0 0 x\n", "v 0 0 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nf 1 2\n"};
  for (const char* text : cases) {
    EXPECT_EQ(ObjLoader::Parse(text, "bad"), nullptr) << text;
  }
  EXPECT_TRUE(Logged(LogKind::Error, "line 1"));
  EXPECT_TRUE(Logged(LogKind::Error, "line 2"));
}

TEST_F(MeshTest, ObjMeshesLoadFromResources) {
  const auto folder = std::filesystem::temp_directory_path() / ("rope-duel-obj-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "Models");
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(folder / "Models" / "tri.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  AppPaths::SetResourcesDirectory(folder);
  auto mesh = ObjLoader::Load("Models/tri");
  auto missing = ObjLoader::Load("Models/none");
  // Restored before the assertions, because a failing ASSERT would return early and leave later
  // tests with a deleted folder.
  AppPaths::SetResourcesDirectory(std::nullopt);
  std::filesystem::remove_all(folder);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Name(), "tri");
  EXPECT_EQ(mesh->Triangles().size(), 3u);
  EXPECT_EQ(mesh->Normals().size(), 3u);  // computed when the file has none
  EXPECT_EQ(missing, nullptr);
}

}  // namespace
}  // namespace Engine::Testing

/*
 * Turns OBJ text into a mesh in one pass over its lines. Position, texture coordinate and normal
 * records fill three source lists; face records look their corners up in those lists, and each new
 * combination becomes one output vertex that later corners reuse by index. A bad record ends the
 * parse at once with a log naming the line, so no half-built mesh is returned. Load only fetches
 * the text and picks the mesh's name.
 */
#include "engine/render/obj_loader.h"

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/console.h"
#include "engine/resources/resources.h"

namespace Engine {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Runs of spaces and tabs count as one separator, so no word is empty. The words are views into
// `line` and live only as long as its text.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<float> ReadFloat(std::string_view word) {
  float value = 0.0f;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The number must fill the whole word: "1.5x" parses as 1.5 but stops early and is refused.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// A 1-based (or negative, from the end) OBJ index to a 0-based one; nullopt when out of range.
std::optional<int> ResolveIndex(std::string_view word, std::size_t count) {
  // -1 can't clash with a real index, since resolved ones are 0 or more. The caller decides which
  // parts may be absent.
  if (word.empty()) return -1;  // absent component: "1//3"
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value == 0) return std::nullopt;
  // With 8 entries, 8 and -1 both give 7, while 9 gives 8 and -9 gives -1, which the range check
  // refuses.
  const long resolved = value > 0 ? value - 1 : static_cast<long>(count) + value;
  if (resolved < 0 || resolved >= static_cast<long>(count)) return std::nullopt;
  return static_cast<int>(resolved);
}

}  // namespace

std::shared_ptr<Mesh> ObjLoader::Parse(std::string_view text, std::string_view name) {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> texcoords;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec3> outVertices;
  std::vector<glm::vec2> outUvs;
  std::vector<glm::vec3> outNormals;
  std::vector<std::uint32_t> triangles;
  // Maps a corner's resolved position, texture coordinate and normal indices to its output vertex.
  std::map<std::tuple<int, int, int>, std::uint32_t> corners;
  bool anyNormal = false;
  int lineNumber = 0;

  auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
    Console::Error("OBJ \"" + std::string(name) + "\" line " + std::to_string(lineNumber) + ": " + why);
    return nullptr;
  };

  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t next = text.find('\n', pos);
    const std::string_view line = Trim(text.substr(pos, next == std::string_view::npos ? text.size() - pos : next - pos));
    // Stepping past the end after the last line stops the loop; a line without a closing newline
    // is still read.
    pos = next == std::string_view::npos ? text.size() + 1 : next + 1;
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const auto words = Words(line);
    // A trimmed line that isn't empty holds at least one word, so front() is valid here.
    const auto kind = words.front();
    if (kind == "v" || kind == "vn" || kind == "vt") {
      const std::size_t needed = kind == "vt" ? 2 : 3;
      // Only missing numbers are an error; extra ones, such as a fourth on a "v" line, are
      // ignored.
      if (words.size() < needed + 1) return fail("too few numbers");
      float values[3] = {0, 0, 0};
      for (std::size_t i = 0; i < needed; ++i) {
        auto value = ReadFloat(words[i + 1]);
        if (!value) return fail("not a number: " + std::string(words[i + 1]));
        values[i] = *value;
      }
      // Normals are mirrored with the positions so that they still point out of the same surface;
      // texture coordinates are kept as they are.
      if (kind == "v") positions.push_back({-values[0], values[1], values[2]});
      if (kind == "vn") normals.push_back({-values[0], values[1], values[2]});
      if (kind == "vt") texcoords.push_back({values[0], values[1]});
    } else if (kind == "f") {
      if (words.size() < 4) return fail("a face needs three corners");
      // Output indices of this polygon's corners, in file order. Four corners a, b, c, d become
      // the triangles a, c, b and a, d, c.
      std::vector<std::uint32_t> face;
      for (std::size_t i = 1; i < words.size(); ++i) {
        const auto word = words[i];
        // "7" has only a position, "7/2" adds a texture coordinate, "7//3" leaves that part empty
        // and "7/2/3" has all three.
        const auto slash1 = word.find('/');
        const auto slash2 = slash1 == std::string_view::npos ? std::string_view::npos : word.find('/', slash1 + 1);
        const auto vPart = word.substr(0, slash1);
        const auto tPart = slash1 == std::string_view::npos ? std::string_view{}
                                                            : word.substr(slash1 + 1, slash2 == std::string_view::npos
                                                                                          ? std::string_view::npos
                                                                                          : slash2 - slash1 - 1);
        const auto nPart = slash2 == std::string_view::npos ? std::string_view{} : word.substr(slash2 + 1);
        // The counts are those read so far, so a face can refer only to records above it, and -1
        // means the latest one at this point.
        const auto v = ResolveIndex(vPart, positions.size());
        const auto t = ResolveIndex(tPart, texcoords.size());
        const auto n = ResolveIndex(nPart, normals.size());
        // An absent texture coordinate or normal is allowed, but a corner without a position, such
        // as "/2", is refused.
        if (!v || *v < 0 || !t || !n) return fail("corner index out of range: " + std::string(word));
        // Corners share a vertex only when all three indices match: a cube with 8 positions and
        // one normal per side ends up with 24 vertices.
        const auto key = std::make_tuple(*v, *t, *n);
        auto found = corners.find(key);
        if (found == corners.end()) {
          found = corners.emplace(key, static_cast<std::uint32_t>(outVertices.size())).first;
          outVertices.push_back(positions[static_cast<std::size_t>(*v)]);
          // The three output lists grow together, with zeros for absent parts, so one index fits
          // them all.
          outUvs.push_back(*t >= 0 ? texcoords[static_cast<std::size_t>(*t)] : glm::vec2(0.0f));
          outNormals.push_back(*n >= 0 ? normals[static_cast<std::size_t>(*n)] : glm::vec3(0.0f));
          anyNormal = anyNormal || *n >= 0;
        }
        face.push_back(found->second);
      }
      // Mirroring x flips the handedness, so each fan triangle is wound the other way round.
      for (std::size_t i = 1; i + 1 < face.size(); ++i) triangles.insert(triangles.end(), {face[0], face[i + 1], face[i]});
    }
  }

  auto mesh = std::make_shared<Mesh>(std::string(name));
  mesh->SetVertices(std::move(outVertices));
  mesh->SetUvs(std::move(outUvs));
  mesh->SetTriangles(std::move(triangles));
  // When no corner names a normal, the list holds only zeros, so the mesh works out its own. That
  // takes no arguments and so has to follow the vertices and triangles.
  if (anyNormal) {
    mesh->SetNormals(std::move(outNormals));
  } else {
    mesh->RecalculateNormals();
  }
  return mesh;
}

std::shared_ptr<Mesh> ObjLoader::Load(std::string_view resourcePath) {
  auto text = Resources::LoadText(resourcePath);
  if (!text) return nullptr;
  // "Models/rock" names the mesh "rock"; a path without a slash is used whole.
  const auto slash = resourcePath.rfind('/');
  return Parse(*text, slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
}

}  // namespace Engine

/*
 * Feeds built and hand-written text to ParseBoundedJson and checks both the verdict and the error
 * it leaves. The two helpers produce text of an exact nesting depth, so the limit is tried from
 * both sides, for arrays and for objects. Refused text must give its reason in the error string,
 * and the reason for excess depth is worded differently from the one for bad syntax.
 */
#include "engine/core/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

std::string Nested(std::size_t depth, char open = '[', char close = ']') {
  return std::string(depth, open) + std::string(depth, close);
}

// The innermost value is a plain number, so only the braces count as levels: depth 2 gives
// {"a":{"a":1}}.
std::string NestedObjects(std::size_t depth) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  text += std::string(depth, '}');
  return text;
}

TEST(BoundedJsonTest, AcceptsUpToTheLimitAndRefusesDeeperWithoutRecursing) {
  const struct {
    const char* name;
    std::string text;
    bool accepted;
  } cases[] = {
      {"arrays at the limit", Nested(kMaxJsonDepth), true},
      {"arrays one past the limit", Nested(kMaxJsonDepth + 1), false},
      {"objects at the limit", NestedObjects(kMaxJsonDepth), true},
      {"objects one past the limit", NestedObjects(kMaxJsonDepth + 1), false},
      {"a hundred thousand levels", Nested(100000), false},
      {"an unclosed hundred thousand levels", std::string(100000, '['), false},
      {"brackets inside a string", "[\"" + std::string(100000, '[') + "\"]", true},
      {"an escaped quote does not end the string", "[\"\\\"" + std::string(100000, '{') + "\"]", true},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto value = ParseBoundedJson(c.text, error);
    EXPECT_EQ(value.has_value(), c.accepted) << c.name << ": " << error;
    if (!c.accepted) {
      // The unclosed text is broken JSON as well, yet it must be refused for its depth, so the
      // limit has to be noticed before the missing brackets are.
      EXPECT_NE(error.find("nested deeper than 512 levels"), std::string::npos) << c.name << ": " << error;
    }
    // A value that was accepted may be copied and written: that recursion is bounded now.
    if (value) {
      EXPECT_FALSE(nlohmann::json(*value).dump().empty()) << c.name;
    }
  }
}

TEST(BoundedJsonTest, TextThatIsNotJsonSaysWhyInTheParsersWords) {
  for (const char* text : {"", "{ broken", "[1,]", "{\"a\":1} trailing"}) {
    std::string error;
    EXPECT_FALSE(ParseBoundedJson(text, error)) << text;
    EXPECT_NE(error.find("not valid JSON (" ), std::string::npos) << text << ": " << error;
    EXPECT_NE(error.find("parse_error"), std::string::npos) << text << ": " << error;
  }
}

}  // namespace
}  // namespace Engine

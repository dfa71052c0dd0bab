/*
 * Pins down the rules of the header container: names match in any ASCII case, repeated fields keep
 * their order, and looking up a missing name gives an empty result.
 */
#include "engine/net/http_headers.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(HttpHeadersTest, LookupIgnoresCaseAndKeepsRepeatedFieldsInOrder) {
  HttpHeaders headers{{"Set-Cookie", "a=1"}, {"Content-Type", "text/plain"}, {"set-cookie", "b=2"}};
  EXPECT_EQ(headers.Get("content-type"), "text/plain");
  // With repeated fields Get returns the first one, here a=1; GetAll is needed to see b=2.
  EXPECT_EQ(headers.Get("SET-COOKIE"), "a=1");
  EXPECT_EQ(headers.GetAll("Set-Cookie"), (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_FALSE(headers.Get("Content-Length").has_value());
  EXPECT_TRUE(headers.GetAll("Content-Length").empty());
}

TEST(HttpHeadersTest, SetReplacesEveryFieldOfTheNameAndRemoveTakesThemAll) {
  HttpHeaders headers{{"Accept", "a"}, {"X-Keep", "k"}, {"accept", "b"}};
  headers.Set("ACCEPT", "c");
  EXPECT_EQ(headers.GetAll("accept"), (std::vector<std::string>{"c"}));
  // Set folds both Accept fields into one, so three fields become two, with X-Keep untouched.
  EXPECT_EQ(headers.Size(), 2u);
  headers.Remove("Accept");
  EXPECT_FALSE(headers.Contains("accept"));
  EXPECT_EQ(headers.Get("x-keep"), "k");
}

TEST(HttpHeadersTest, CaseFoldingIsAsciiOnly) {
  EXPECT_TRUE(EqualsIgnoringAsciiCase("Content-Type", "cONTENT-tYPE"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("Content-Type", "Content-Typ"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC3\x84", "\xC3\xA4"));  // UTF-8 bytes are compared as they are
}

}  // namespace
}  // namespace Engine

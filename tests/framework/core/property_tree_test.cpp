/*
 * Checks smart properties and the property tree: change events, typed access, path lookups, key
 * conflicts and merging by patch. The fixture sets the exception mode before each test, since the
 * same key conflict either raises or is only logged depending on that setting. Merge cases parse a
 * tree and a patch, apply the patch with Update, and compare the written JSON. The later tests pin
 * down when events fire during an update and that the patch stays independent of the tree.
 */
#include "framework/core/properties/property_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/serialization/json/json.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora {
namespace {

using Serialization::Json::Json;
using Testing::LogCapture;

// Programming errors raise, as with the shipped default "diagnostics/throwExceptions" = true.
class PropertyTreeTest : public testing::Test {
 protected:
  // Setting the mode anew each time keeps the log-only setting that one test installs from
  // reaching the next.
  void SetUp() override { Exceptions::Initialize(nullptr); }
  void TearDown() override { Exceptions::Deinitialize(); }
  LogCapture log_;
};

TEST_F(PropertyTreeTest, EqualValueRaisesNothingAndADifferentOneRaisesEachEventOnce) {
  TextProperty property("a");
  std::vector<std::string> seen;
  auto c1 = property.ValueChanged.Connect([&](const std::string& v) { seen.push_back("changed:" + v); });
  auto c2 = property.ValueChangedFrom.Connect(
      [&](const std::string& v, const std::string& previous) { seen.push_back("from:" + v + "<" + previous); });
  auto c3 = property.SmartPropertyValueChanged.Connect([&](ISmartProperty& p) { seen.push_back("untyped:" + p.ToString()); });
  // Setting the value it already has must stay silent.
  property.SetValue("a");
  EXPECT_TRUE(seen.empty());
  property.SetValue("b");
  // Also fixes the order: the typed event, then the one with the previous value, then the untyped
  // one.
  EXPECT_EQ(seen, (std::vector<std::string>{"changed:b", "from:b<a", "untyped:b"}));
}

TEST_F(PropertyTreeTest, UntypedSetChecksTheType) {
  SmartProperty<int> property(1);
  property.SetBoxedValue(std::any(5));
  EXPECT_EQ(property.Value(), 5);
  // The text "5" is not converted to a number; the type held in the std::any must be int.
  EXPECT_THROW(property.SetBoxedValue(std::any(std::string("5"))), InvalidCastException);
  // A null property pointer reads as the default value of its type.
  EXPECT_EQ(ValueOf(std::shared_ptr<SmartProperty<int>>()), 0);
}

TEST_F(PropertyTreeTest, PathLookups) {
  PropertyTree tree;
  EXPECT_EQ(tree.GetProperty("a/b/c"), nullptr);
  // The failed lookup in the empty tree gives null without a warning. The one further down, where
  // "a" exists but has no "b", has to warn.
  EXPECT_EQ(log_.Count(Engine::LogKind::Warning), 0u);

  tree.AddPropertyTree("a", std::make_shared<PropertyTree>());
  EXPECT_EQ(tree.GetPropertyTree("a/b"), nullptr);
  EXPECT_TRUE(log_.Contains(Engine::LogKind::Warning, "Requested path a/b cannot be resolved in property tree "));

  // With a default value, a missing path is created: this adds the sub-tree x and the property y
  // holding "1".
  auto created = tree.GetProperty("x/y", "1");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Value(), "1");
  EXPECT_TRUE(tree.ContainsPropertyTreeKey("x"));
  EXPECT_TRUE(tree.ContainsPropertyKey("x/y"));
  EXPECT_EQ(tree.GetProperty("x/y"), created);
  // The default counts only when the property is missing, so "2" is ignored here.
  EXPECT_EQ(tree.GetProperty("x/y", "2")->Value(), "1");
  EXPECT_FALSE(tree.ContainsKey("x/z"));
}

TEST_F(PropertyTreeTest, KeyInUseIsAnArgumentErrorWithTheAddersMessage) {
  PropertyTree tree;
  tree.AddPropertyTree("k", std::make_shared<PropertyTree>());
  tree.AddProperty("p", "1");
  const std::string propertyMessage =
      "A property with the same key 'k' already exists in the property tree. Consider using AddOrUpdateProperty method "
      "if you want different behaviour.";
  // Properties and sub-trees share one set of keys. "k" is a tree and "p" a property, and both
  // adders must refuse both, with a message that depends on the adder and not on what holds the
  // key.
  for (const char* key : {"k", "p"}) {
    try {
      tree.AddProperty(key, "2");
      FAIL() << key;
    } catch (const ArgumentException& error) {
      std::string expected = propertyMessage;
      // Swaps the three characters 'k', quotes included, for the key under test.
      expected.replace(expected.find("'k'"), 3, std::string("'") + key + "'");
      EXPECT_EQ(error.what(), expected);
    }
    try {
      tree.AddPropertyTree(key, std::make_shared<PropertyTree>());
      FAIL() << key;
    } catch (const ArgumentException& error) {
      EXPECT_EQ(error.what(), std::string("A property tree with the same key '") + key +
                                  "' already exists in the property tree.");
    }
  }
  // The refused adds must not have touched the value.
  EXPECT_EQ(ValueOf(tree.GetProperty("p")), "1");
}

TEST_F(PropertyTreeTest, ArgumentErrorsAreOnlyLoggedWhenDiagnosticsSaySo) {
  auto diagnostics = std::make_shared<PropertyTree>();
  // Written with a capital letter, which must still be understood as false.
  diagnostics->AddProperty("throwExceptions", "False");
  Exceptions::Initialize(diagnostics);
  PropertyTree tree;
  tree.AddProperty("p", "1");
  // In log-only mode the call returns, and null tells the caller that nothing was added.
  EXPECT_EQ(tree.AddProperty("p", "2"), nullptr);
  EXPECT_TRUE(log_.Contains(Engine::LogKind::Error, "Exception has not been thrown! A property with the same key 'p'"));
}

TEST_F(PropertyTreeTest, AddAndRemoveRaiseObjectChangedUnlessDisabled) {
  PropertyTree tree;
  int changes = 0;
  auto connection = tree.ObjectChanged.Connect([&] { ++changes; });
  tree.AddProperty("a", "1");
  tree.AddPropertyTree("t", std::make_shared<PropertyTree>());
  EXPECT_TRUE(tree.RemoveProperty("a"));
  EXPECT_FALSE(tree.RemoveProperty("a"));
  EXPECT_TRUE(tree.RemovePropertyTree("t"));
  // Two adds and two removals; removing "a" a second time changes nothing and so doesn't count.
  EXPECT_EQ(changes, 4);
  tree.SetEventsDisabled(true);
  tree.AddProperty("b", "1");
  EXPECT_EQ(changes, 4);
}

PropertyTreePtr Parse(const char* json) { return Json::GetPropertyTreeFromJson(json); }

// The tree after a patch, written compactly.
struct MergeCase {
  // Becomes part of the test's name, so it has to be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* tree;
  const char* patch;
  const char* merged;
};
// GoogleTest finds this by argument type and shows the case's name instead of the raw bytes of the
// struct.
void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }

class PropertyTreeMergeTest : public testing::TestWithParam<MergeCase> {
 protected:
  LogCapture log_;
};

TEST_P(PropertyTreeMergeTest, Merges) {
  auto tree = Parse(GetParam().tree);
  tree->Update(*Parse(GetParam().patch));
  // Comparing text also checks order and quoting, so 1 and "1" count as different results.
  EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree), GetParam().merged);
}

// A null removes whatever is under the key and never appears in the result, even inside a sub-tree
// the patch creates: {"u":null,"v":1} adds only v. Arrays are patched by an object with index
// keys, so "1" and "2" change the second and third elements and leave the first alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyTreeMergeTest,
    testing::Values(
        MergeCase{"ChangesAddsAndKeeps", R"({"a":1,"b":"x","t":{"c":true}})", R"({"a":2,"n":"new","t":{"d":1}})",
                  R"({"a":2,"b":"x","n":"new","t":{"c":true,"d":1}})"},
        MergeCase{"NullReplacesSubTree", R"({"p":{"q":1},"r":1})", R"({"p":null})", R"({"r":1})"},
        MergeCase{"NullRemovesProperty", R"({"p":1,"r":1})", R"({"p":null})", R"({"r":1})"},
        MergeCase{"NullForAbsentKeyAddsNothing", R"({"r":1})", R"({"p":null,"t":{"u":null,"v":1}})", R"({"r":1,"t":{"v":1}})"},
        MergeCase{"SubTreeReplacesProperty", R"({"p":1})", R"({"p":{"q":2}})", R"({"p":{"q":2}})"},
        MergeCase{"NumberPatchedToText", R"({"v":1})", R"({"v":"1"})", R"({"v":"1"})"},
        MergeCase{"TextPatchedToNumber", R"({"v":"abc"})", R"({"v":5})", R"({"v":5})"},
        MergeCase{"ArrayElementPatched", R"({"l":[1,{"a":1},3]})", R"({"l":{"1":{"a":2},"2":4}})", R"({"l":[1,{"a":2},4]})"}),
    [](const testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST_F(PropertyTreeTest, OtherValueThanNullKeepsTheSubTreeAndWarns) {
  auto tree = Parse(R"({"p":{"q":1}})");
  // Only null may take the place of a sub-tree; the 5 is dropped with a warning and the sub-tree
  // stays.
  tree->Update(*Parse(R"({"p":5})"));
  EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree), R"({"p":{"q":1}})");
  EXPECT_TRUE(log_.Contains(Engine::LogKind::Warning,
                            "The change from PropertyTree to Property is not supported for values other than 'null'!"));
}

TEST_F(PropertyTreeTest, ChangeHandlersRunOnlyAfterTheWholePatchIsApplied) {
  auto tree = Parse(R"({"a":1,"t":{"b":1},"z":1})");
  std::vector<std::string> seen;
  auto watch = [&](const char* key) {
    // The key is captured by value because the parameter of watch is gone by the time the handler
    // runs. The tree and the list outlive the handlers and can be captured by reference.
    return tree->GetProperty(key)->ValueChangedFrom.Connect([&, key](const std::string& value, const std::string& previous) {
      seen.push_back(std::string(key) + "=" + value + "<" + previous + " a=" + tree->GetProperty("a")->Value() +
                     " b=" + tree->GetProperty("t/b")->Value() + " z=" + tree->GetProperty("z")->Value());
    });
  };
  auto ca = watch("a");
  auto cb = watch("t/b");
  auto cz = watch("z");
  tree->Update(*Parse(R"({"t":{"b":2},"a":2,"z":2})"));
  // Each record shows all three new values. A handler called during the merge would show an old
  // one, such as a=1 in the first record. The calls follow the order of the patch, t/b before a,
  // not that of the tree.
  EXPECT_EQ(seen, (std::vector<std::string>{"t/b=2<1 a=2 b=2 z=2", "a=2<1 a=2 b=2 z=2", "z=2<1 a=2 b=2 z=2"}));
}

TEST_F(PropertyTreeTest, PatchEntriesAreCopiedNotShared) {
  auto tree = Parse(R"({})");
  auto patch = Parse(R"({"a":1,"t":{"b":1}})");
  tree->Update(*patch);
  // If the tree had taken over the patch's own objects, these two changes would show up in it.
  patch->GetProperty("a")->SetValue("9");
  patch->GetProperty("t/b")->SetValue("9");
  EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree), R"({"a":1,"t":{"b":1}})");
}

TEST_F(PropertyTreeTest, RemovalByPatchRaisesObjectChangedOfTheChangedTree) {
  auto tree = Parse(R"({"t":{"a":1,"b":1}})");
  int changes = 0;
  // Connected to the sub-tree, because the event is expected from the tree that lost the entry.
  auto connection = tree->GetPropertyTree("t")->ObjectChanged.Connect([&] { ++changes; });
  tree->Update(*Parse(R"({"t":{"a":null}})"));
  EXPECT_EQ(changes, 1);
  tree->Update(*Parse(R"({"t":{"b":2}})"));
  // A new value for an existing property isn't a change to the tree's set of entries, so the count
  // stays at 1.
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace Velmora

/*
 * Checks how a property tree read from JSON text behaves when it is looked up, changed, copied and
 * merged. Most cases parse a text, reach entries by key, path or iteration, and then compare the
 * written JSON with an exact expectation. Large generated objects and arrays are used next to
 * small ones, so lookup is tested at sizes where storage has to grow or be indexed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/properties/property_tree.h"
#include "framework/core/serialization/json/invalid_json_format_exception.h"
#include "framework/core/serialization/json/json.h"
#include "framework/core/serialization/json/json_property.h"
#include "tests/framework/core/log_capture.h"

// A tree read from text keeps its leaves as text and makes property objects only when asked; these
// cases check that the objects, the text and the keys stay one and the same entry however the tree
// is reached.
namespace Velmora {
namespace {

using Serialization::Json::Json;
using Serialization::Json::JsonObjectType;
using Serialization::Json::JsonProperty;

PropertyTreePtr Parse(const std::string& json) { return Json::GetPropertyTreeFromJson(json); }
std::string Write(const PropertyTree& tree) { return Json::GetJsonFromPropertyTree(tree); }

// Builds members k0, k1 and so on, with a comma before each but the first. The values are long on
// purpose and end in their number, so a mixed-up entry can be told from the right one.
std::string ObjectOf(int members) {
  std::string json = "{";
  for (int i = 0; i < members; ++i) json += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"a value longer than a slot " + std::to_string(i) + "\"";
  return json + "}";
}

TEST(PropertyTreeStorageTest, AMadePropertyIsTheLeafFromThenOn) {
  auto tree = Parse(R"({"short":1,"long":"a text longer than ten bytes","t":{"x":true}})");
  PropertyPtr first = tree->GetProperty("long");
  ASSERT_NE(first, nullptr);
  // Asking again, finding by key and iterating must all give the same object; otherwise the change
  // made below through first could miss the tree.
  EXPECT_EQ(tree->GetProperty("long"), first);
  EXPECT_EQ(*tree->Properties().Find("long"), first);
  for (const auto& [key, property] : tree->Properties()) {
    if (key == "long") EXPECT_EQ(property, first);
  }
  first->SetValue("changed");
  // The leaf was the boolean true; once it holds other text it has to be written in quotes.
  tree->GetProperty("t/x")->SetValue("not a boolean");
  EXPECT_EQ(Write(*tree), R"({"short":1,"long":"changed","t":{"x":"not a boolean"}})");
  auto* json = dynamic_cast<JsonProperty*>(tree->GetProperty("short").get());
  ASSERT_NE(json, nullptr);
  EXPECT_EQ(json->ObjectType(), JsonObjectType::Number);
  EXPECT_FALSE(json->EnquoteValue());
}

TEST(PropertyTreeStorageTest, PointersFromFindStayValidWhileMoreLeavesAreMade) {
  auto tree = Parse(ObjectOf(40));
  const PropertyPtr* first = tree->Properties().Find("k0");
  ASSERT_NE(first, nullptr);
  // A second owner of the same property, to compare with after the other 39 leaves are made. If
  // making them moved the storage, first would point at stale memory.
  const PropertyPtr kept = *first;
  for (int i = 1; i < 40; ++i) ASSERT_NE(tree->GetProperty("k" + std::to_string(i)), nullptr);
  EXPECT_EQ(*first, kept);
}

TEST(PropertyTreeStorageTest, ManyKeysAreFoundThroughAddsAndRemovals) {
  auto tree = Parse(ObjectOf(100));
  // Removes 0, 3, 6 up to 99, which is 34 of the 100 keys. With the 50 added next, 66 + 50 = 116
  // properties remain.
  for (int i = 0; i < 100; i += 3) ASSERT_TRUE(tree->RemoveProperty("k" + std::to_string(i)));
  for (int i = 100; i < 150; ++i) tree->AddProperty("k" + std::to_string(i), std::to_string(i));
  // A removed key is free again, even for a sub-tree. It then counts as a tree key only, so k0
  // still isn't a property key in the loop below.
  tree->AddPropertyTree("k0", std::make_shared<PropertyTree>());
  for (int i = 0; i < 150; ++i) {
    const std::string key = "k" + std::to_string(i);
    SCOPED_TRACE(key);
    const bool removed = i < 100 && i % 3 == 0;
    EXPECT_EQ(tree->ContainsPropertyKey(key), !removed);
  }
  EXPECT_TRUE(tree->ContainsPropertyTreeKey("k0"));
  EXPECT_EQ(tree->Properties().Size(), 116u);
  EXPECT_EQ(tree->PropertyTrees().Size(), 1u);
}

TEST(PropertyTreeStorageTest, ElementIndexKeysAndTextKeysAreDifferentKeys) {
  struct Case {
    const char* key;
    bool isIndex;
  };
  // An index is a plain decimal without sign or leading zero, up to 2147483647, the largest 32-bit
  // signed value. The rest stay text keys, the empty one included.
  const Case cases[] = {{"0", true}, {"7", true}, {"2147483647", true}, {"2147483648", false},
                        {"01", false}, {"-1", false}, {"1e3", false},  {"", false}};
  PropertyTree tree;
  // Storing the key as its own value lets the loop below prove that the right entry was found.
  for (const Case& c : cases) tree.AddProperty(c.key, c.key);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto entry = tree.FindEntry(c.key);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->KeyIsIndex(), c.isIndex);
    EXPECT_EQ(entry->Key().View(), c.key);
    EXPECT_EQ(entry->Text(), c.key);
  }
  // "00" must not be taken for the stored "0" or "01".
  EXPECT_FALSE(tree.FindEntry("00").has_value());
  EXPECT_FALSE(tree.FindEntry("8").has_value());
}

TEST(PropertyTreeStorageTest, AnArrayChangedOutOfOrderIsStillWrittenByIndex) {
  auto tree = Parse(R"({"l":[10,{"a":1},30,40]})");
  auto list = tree->GetPropertyTree("l");
  ASSERT_TRUE(list->InIndexOrder());
  EXPECT_EQ(list->GetProperty("3")->Value(), "40");
  EXPECT_TRUE(list->RemoveProperty("0"));
  // Taking out element 0 and adding it again puts it last in storage, so the order is 1, 2, 3, 0.
  // Writing has to go by index and not by storage. The Number type keeps the 5 free of quotes.
  list->AddProperty("0", std::make_shared<JsonProperty>("5", JsonObjectType::Number));
  EXPECT_FALSE(list->InIndexOrder());
  EXPECT_EQ(list->GetProperty("0")->Value(), "5");
  EXPECT_EQ(Write(*tree), R"({"l":[5,{"a":1},30,40]})");
  list->AddProperty("odd", "x");
  // A key that is no index goes last.
  EXPECT_EQ(Write(*list), R"([5,{"a":1},30,40,"x"])");
}

TEST(PropertyTreeStorageTest, LargeArraysReadBackByIndexAndIntoLists) {
  std::string json = "[";
  // Element i holds i * 3, so a wrong index shows in the value: 4999 gives 14997 and 1234 gives
  // 3702.
  for (int i = 0; i < 5000; ++i) json += (i ? "," : "") + std::to_string(i * 3);
  json += "]";
  auto tree = Parse(json);
  EXPECT_EQ(tree->GetProperty("4999")->Value(), "14997");
  // One past the last element gives null.
  EXPECT_EQ(tree->GetProperty("5000"), nullptr);
  EXPECT_EQ(Write(*tree), json);
  auto list = Json::DeserializeFromPropertyTree<std::vector<int>>(tree);
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 5000u);
  EXPECT_EQ((*list)[1234], 3702);
}

TEST(PropertyTreeStorageTest, ADuplicateKeyIsFoundInLargeObjectsToo) {
  std::string json = ObjectOf(60);
  // Overwrites the closing brace with a comma so that one more member can follow.
  json.back() = ',';
  json += "\"k17\":1}";
  EXPECT_THROW(Parse(json), Serialization::Json::InvalidJsonFormatException);
  // The same object without the repeated key parses, so the exception above comes from the
  // duplicate.
  EXPECT_NO_THROW(Parse(ObjectOf(60)));
}

TEST(PropertyTreeStorageTest, CopiesAndMergesWithinOneDocumentKeepEveryText) {
  auto tree = Parse(R"({"a":{"long key of the first tree":"a long value of the first tree"},"b":{"x":"another long value here"}})");
  tree->GetProperty("b/x");  // made, so the copy has to take the object's text
  auto copy = tree->DeepCopy();
  tree->GetProperty("b/x")->SetValue("changed after the copy");
  EXPECT_EQ(Write(*copy), R"({"a":{"long key of the first tree":"a long value of the first tree"},"b":{"x":"another long value here"}})");

  // Merging a part of the same document appends to the text the part is read from.
  auto document = Parse(R"({"t":{},"p":{"some fairly long key":"and a fairly long value to go with it"}})");
  // The first round adds the entry and the other 19 meet it again, so exactly one must remain with
  // its text intact.
  for (int i = 0; i < 20; ++i) document->GetPropertyTree("t")->Update(*document->GetPropertyTree("p"));
  EXPECT_EQ(Write(*document->GetPropertyTree("t")), R"({"some fairly long key":"and a fairly long value to go with it"})");
}

}  // namespace
}  // namespace Velmora

/*
 * Tests NodePool, which adopts the items under a base node, hands them out, clones its template
 * when none is free and takes an item back when that item announces its return. Row is the item
 * used here: it writes its calls to a journal and can be told to keep quiet about a return.
 * Besides the normal round trip, the tests cover items that are returned twice, destroyed while
 * pooled or returned after their pool is gone.
 */
#include "game/foundation/pools/node_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/scene/scene_test_support.h"

namespace {

using Engine::SceneObject;
using Engine::Transform;

class Row : public Utils::NodePoolItem {
 public:
  Row() = default;
  // Cloning copies the component, journal pointer included, which is how a clone can already
  // record its own Awake.
  Row(const Row&) = default;

  std::vector<std::string>* journal = nullptr;
  // Set by a test to break the item's side of the contract.
  bool skipAnnouncement = false;

  using NodePoolItem::ReturnObjectToPool;
  void Init(ReturningToPool onReturned) override {
    Note("Init");
    // The callback has to be passed on, or the pool would never hear that the item is coming back.
    NodePoolItem::Init(std::move(onReturned));
  }
  void OnGetFromPool() override { Note("Get"); }
  // Overriding this overload alone would hide the one that takes a bool, hence the using
  // declaration above.
  void ReturnObjectToPool() override {
    if (skipAnnouncement) return;
    NodePoolItem::ReturnObjectToPool();
  }

 protected:
  void Awake() override { Note("Awake"); }

 private:
  void Note(const std::string& call) {
    // The fixture sets the journal only after adding the component, so calls made before that are
    // dropped.
    if (journal != nullptr) journal->push_back(GameObject().Name() + ":" + call);
  }
};

class NodePoolTest : public Engine::Testing::WorldTest {
 protected:
  // A list with three authored rows under its content node.
  NodePoolTest() {
    content = &SceneObject::Create("Content").Transform();
    for (const char* name : {"Row", "Row B", "Row C"}) {
      auto& object = SceneObject::Create(name);
      object.Transform().SetParent(content);
      auto& row = object.AddComponent<Row>();
      row.journal = &journal;
      rows.push_back(&row);
    }
    holder = &SceneObject::Create("Holder").Transform();
  }

  Transform* content = nullptr;
  Transform* holder = nullptr;
  std::vector<Row*> rows;
};

TEST_F(NodePoolTest, AdoptsTheItemsUnderItsBaseNodeAsFree) {
  std::vector<Row*> returned;
  Utils::NodePool<Row> pool(*content, [&](Row& row) { returned.push_back(&row); });

  EXPECT_TRUE(pool.IsInited());
  EXPECT_EQ(pool.Origin(), rows[0]);
  EXPECT_EQ(pool.FreeItems(), 3);
  EXPECT_TRUE(pool.ReleasedItems().empty());
  // The callback also runs for each item on adoption, in the order of the children, and not only
  // on later returns.
  EXPECT_EQ(returned, rows);
  for (Row* row : rows) {
    EXPECT_FALSE(row->GameObject().ActiveSelf());
    EXPECT_FALSE(row->Enabled());
    EXPECT_EQ(row->DefaultParent(), content);
  }
  EXPECT_FALSE(Utils::NodePool<Row>().IsInited());
}

TEST_F(NodePoolTest, HandsOutLastReturnedFirstAndClonesTheTemplateWhenEmpty) {
  Utils::NodePool<Row> pool(*content);
  std::vector<Row*> taken;
  // One more than the three authored rows, so the fourth has to be a clone.
  for (int i = 0; i < 4; ++i) taken.push_back(&pool.GetItem());

  EXPECT_EQ(taken[0], rows[2]);
  EXPECT_EQ(taken[1], rows[1]);
  EXPECT_EQ(taken[2], rows[0]);
  Row* clone = taken[3];
  EXPECT_EQ(clone->GameObject().Name(), "Row");
  EXPECT_EQ(clone->Transform().Parent(), content);
  EXPECT_TRUE(clone->GameObject().ActiveInHierarchy());
  EXPECT_TRUE(clone->Enabled());
  EXPECT_EQ(content->ChildCount(), 4u);
  EXPECT_EQ(pool.ReleasedItems().size(), 4u);
  EXPECT_EQ(pool.FreeItems(), 0);

  // The template is in use, so its copy is created inside the clone call, before the pool names
  // and subscribes it; it is handed out last.
  EXPECT_EQ(std::vector<std::string>(journal.end() - 3, journal.end()),
            (std::vector<std::string>{"Row(Clone):Awake", "Row:Init", "Row:Get"}));
}

TEST_F(NodePoolTest, ReturnParksTheItemThenMovesItToItsDefaultParentAtTheOrigin) {
  auto& object = SceneObject::Create("Label");
  object.Transform().SetParent(holder);
  auto& label = object.AddComponent<Row>();
  Utils::NodePool<Row> pool(*content);
  // The label is not under the content node and so is not adopted; this subscription sends its
  // return to the pool by hand. Its parent at this point, holder, becomes its default parent.
  label.Init(Engine::Delegate<void(Utils::NodePoolItem&)>([&](Utils::NodePoolItem& item) { pool.AddItem(item); }));

  Row& row = pool.GetItem();
  row.Transform().SetParent(holder);
  row.Transform().SetPosition({3.0f, 4.0f, 5.0f});
  // Returning without an argument resets the item: it goes from holder at (3, 4, 5) back to
  // content at the origin.
  row.ReturnObjectToPool();
  EXPECT_EQ(row.Transform().Parent(), content);
  EXPECT_EQ(row.Transform().Position(), glm::vec3(0.0f));
  EXPECT_FALSE(row.GameObject().ActiveSelf());
  EXPECT_EQ(pool.FreeItems(), 3);

  // Without a reset it stays where the pool parked it, with its pose.
  Row& again = pool.GetItem();
  again.Transform().SetParent(holder);
  again.Transform().SetPosition({1.0f, 0.0f, 0.0f});
  again.ReturnObjectToPool(false);
  EXPECT_EQ(again.Transform().Parent(), content);
  EXPECT_EQ(again.Transform().Position(), glm::vec3(1.0f, 0.0f, 0.0f));

  // An item adopted from elsewhere goes back to its own default parent.
  label.ReturnObjectToPool();
  EXPECT_EQ(label.Transform().Parent(), holder);
  // The three rows and the label.
  EXPECT_EQ(pool.FreeItems(), 4);
}

TEST_F(NodePoolTest, ReturningTwiceFreesOnce) {
  int callbacks = 0;
  Utils::NodePool<Row> pool(*content, [&](Row&) { ++callbacks; });
  // Adoption has already called back three times; starting again from 0 counts the returns alone.
  callbacks = 0;
  Row& row = pool.GetItem();
  row.ReturnObjectToPool();
  row.ReturnObjectToPool();
  pool.AddItem(row);
  EXPECT_EQ(pool.FreeItems(), 3);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(&pool.GetItem(), &row);
  // Had the row been freed twice, the pool would hand it out twice in a row.
  EXPECT_NE(&pool.GetItem(), &row);
}

TEST_F(NodePoolTest, ClearReturnsEveryItemInUse) {
  Utils::NodePool<Row> pool(*content);
  // Five items from three rows means two clones, which Clear must bring back just like the
  // authored rows.
  for (int i = 0; i < 5; ++i) pool.GetItem().Transform().SetParent(holder);
  pool.Clear();
  EXPECT_TRUE(pool.ReleasedItems().empty());
  EXPECT_EQ(pool.FreeItems(), 5);
  for (Row* row : content->GameObject().GetComponentsInChildren<Row>(true)) {
    EXPECT_EQ(row->Transform().Parent(), content);
  }
}

TEST_F(NodePoolTest, ClearEndsWhenAnItemsReturnMisbehaves) {
  Utils::NodePool<Row> pool(*content);
  Row& silent = pool.GetItem();
  // This item says nothing when asked to return, and the next one announces to nobody. Clear must
  // not wait for either to leave the list, or it would never end; it frees both itself and warns
  // once for each.
  silent.skipAnnouncement = true;
  Row& unsubscribed = pool.GetItem();
  unsubscribed.OnReturningToPool.Clear();
  Row& fine = pool.GetItem();

  pool.Clear();
  EXPECT_TRUE(pool.ReleasedItems().empty());
  EXPECT_EQ(pool.FreeItems(), 3);
  EXPECT_FALSE(fine.GameObject().ActiveSelf());
  EXPECT_EQ(CountLogs(Engine::LogKind::Warning), 2);
}

TEST_F(NodePoolTest, ItemsDestroyedWhileInThePoolAreSkipped) {
  Utils::NodePool<Row> pool(*content);
  Row& taken = pool.GetItem();
  // The pool handed out rows[2], so rows[1] and rows[0] are free; destroying rows[1] leaves one.
  // The frame step lets the destruction finish.
  Engine::Destroy(rows[1]->GameObject());
  world_.StepFrame(0.1);
  EXPECT_EQ(pool.FreeItems(), 1);
  EXPECT_EQ(&pool.GetItem(), rows[0]);
  Engine::Destroy(taken.GameObject());
  world_.StepFrame(0.1);
  // The item still listed as in use has been destroyed, so Clear must drop it without touching it.
  pool.Clear();
  EXPECT_TRUE(pool.ReleasedItems().empty());
}

TEST_F(NodePoolTest, AnItemReturnedAfterItsPoolIsGoneIsLeftAlone) {
  Row* row = nullptr;
  {
    // The inner block ends the pool while its item is still in use. The later return must not
    // reach the destroyed pool, so the row stays active where it is.
    Utils::NodePool<Row> pool(*content);
    row = &pool.GetItem();
  }
  row->ReturnObjectToPool();
  EXPECT_TRUE(row->GameObject().ActiveSelf());
  EXPECT_EQ(row->Transform().Parent(), content);
}

TEST_F(NodePoolTest, APoolWithoutATemplateIsASetUpError) {
  // The holder has no children and so offers no template. Building the pool still works; the error
  // comes with the first request for an item.
  Utils::NodePool<Row> pool(*holder);
  EXPECT_EQ(pool.Origin(), nullptr);
  EXPECT_THROW(pool.GetItem(), Engine::Exception);
}

}  // namespace

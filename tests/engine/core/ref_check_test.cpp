// Checked builds stop at a broken engine rule with a line that names it.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/checks.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace Engine {
namespace {

class Gadget : public Object {
 public:
  int Value() const { return 3; }
};

struct IGadget {
  virtual ~IGadget() = default;
  virtual int Value() const = 0;
};
// Reached through an interface that is not itself an Object, to show that a Ref works with such a
// type too.
class InterfaceGadget : public Object, public IGadget {
 public:
  int Value() const override { return 4; }
};

class RefCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if !ENGINE_CHECKS
    // Skipping in SetUp keeps the test bodies from running at all, since without the checks the
    // statements expected to die would not stop.
    GTEST_SKIP() << "checks are compiled out of release builds";
#endif
    // This style runs the test program afresh for each death test instead of only forking, which
    // matters because some of them start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(RefCheckTest, DereferencingAnEmptyRefStopsNamingItsType) {
  auto gadget = std::make_unique<Gadget>();
  Ref<Gadget> ref(gadget.get());
  EXPECT_EQ(ref->Value(), 3);
  EXPECT_EQ((*ref).Value(), 3);
  // The Ref outlives its object: from here Get returns null, while both dereference operators must
  // stop the program.
  gadget.reset();
  EXPECT_EQ(ref.Get(), nullptr) << "Get is the form that may be empty";
  EXPECT_DEATH(ref->Value(), "Engine::Ref<Engine::.*Gadget> dereferenced while empty");
  EXPECT_DEATH((*ref).Value(), "Engine::Ref<Engine::.*Gadget> dereferenced while empty");

  Ref<IGadget> never;
  EXPECT_DEATH(never->Value(), "Engine::Ref<Engine::.*IGadget> dereferenced while empty");
  InterfaceGadget live;
  Ref<IGadget> byInterface(&live);
  EXPECT_EQ(byInterface->Value(), 4);
}

TEST_F(RefCheckTest, TheObjectTableIsTouchedOnlyFromTheMainThread) {
  Gadget gadget;
  Ref<Gadget> ref(&gadget);
  // The statement dies in a child process, so this process carries on and can still use the Ref at
  // the end.
  EXPECT_DEATH(std::thread([] { Gadget offThread; }).join(), "An engine object was made off the main thread");
  EXPECT_DEATH(std::thread([&] { (void)ref.Get(); }).join(), "An engine object was looked up off the main thread");
  EXPECT_EQ(ref->Value(), 3);
}

}  // namespace
}  // namespace Engine

/*
 * Checks how a car swaps its model with ChangeCar and loads others ahead with LoadCar while its
 * loader has few slots. Each test picks the slot count in Make, asks for models by catalogue name
 * and steps frames for them to arrive. Callbacks write to one journal, so that their order can be
 * compared, while failures are read from the error log. The slot count decides the outcome: a
 * change may evict an idle model, a preload in flight or, last of all, the model it replaces,
 * while a preload is refused sooner than harm the last two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "game/duel/car/car_loader.h"
#include "tests/game/duel/car/car_test_support.h"

namespace {

using Game::Car::CarFacade;
using Game::Car::CarObject;

// One car with a few loader slots, swapping and preloading catalogue models as the level does.
class CarModelChangeTest : public GameTesting::CarTest {
 protected:
  // Has to come first in each test, since the other helpers use the car it adds.
  void Make(int slots) {
    StartScene();
    car = &AddCar("Opponent Car", slots);
    // The event and the completion callbacks share one journal, which is what makes their order
    // visible.
    changed = car->CarChanged.Connect([this](CarObject& model) { journal.push_back("CarChanged " + Name(model)); });
  }

  // A successful change leaves two journal entries, CarChanged and then Completed; a preload
  // leaves only its own.
  void Change(const std::string& name) {
    car->ChangeCar(shop->FindCar(name), [this](CarObject& model) { journal.push_back("Completed " + Name(model)); });
  }
  void Preload(const std::string& name) {
    car->LoadCar(shop->FindCar(name), [this](CarObject& model) { journal.push_back("Preloaded " + Name(model)); });
  }

  static std::string Name(const CarObject& model) { return model.LoadSetting() ? model.LoadSetting()->uniqueName : "?"; }
  std::string Current() const { return car->car ? Name(*car->car) : "none"; }
  bool FailedFor(const std::string& name) const {
    return logs_.Contains(Engine::LogKind::Error, "Car load failed! (" + name + ")");
  }
  std::size_t Failures() const {
    std::size_t count = 0;
    // rfind with position 0 matches only at the start of the message, and the comparison adds 1 or
    // 0 to the count.
    for (const auto& entry : logs_.Entries()) count += entry.message.rfind("Car load failed! (", 0) == 0;
    return count;
  }

  CarFacade* car = nullptr;
  std::vector<std::string> journal;
  Engine::Connection changed;
};

TEST_F(CarModelChangeTest, ANewModelIsSwappedInOnALaterFrameCarChangedFirst) {
  Make(3);
  Change("Digger");
  EXPECT_TRUE(journal.empty());
  Steps(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"CarChanged Digger", "Completed Digger"}));
  CarObject* digger = car->car.Get();
  ASSERT_NE(digger, nullptr);
  EXPECT_TRUE(digger->GameObject().ActiveSelf());
  EXPECT_FALSE(digger->Enabled()) << "restored: switched off until the car plays";
  auto* box = car->GetComponent<Engine::BoxCollider>();
  EXPECT_EQ(box->Size(), digger->ColliderSize()) << "the car's box takes the model's body";

  Change("Racer");
  Steps(3);
  EXPECT_EQ(Current(), "Racer");
  // The pointer is still good because three slots leave room for both models, so nothing was
  // evicted.
  EXPECT_FALSE(digger->GameObject().ActiveSelf()) << "the old model waits, switched off, in its slot";

  // A model already loaded still comes on the next frame, so a caller may subscribe after asking.
  journal.clear();
  Change("Digger");
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(Current(), "Racer");
  Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"CarChanged Digger", "Completed Digger"}));
  EXPECT_EQ(car->car.Get(), digger);
  EXPECT_EQ(Failures(), 0u);
}

TEST_F(CarModelChangeTest, APreloadNeverEvictsTheCurrentModelOrALoadInFlightAndIsRefusedWithoutRoom) {
  Make(2);
  Change("Digger");
  Steps(3);
  Preload("Racer");
  Preload("Hauler");  // one slot holds the car's model, the other Racer's load: nothing may go
  // The refusal is logged during the call, so no step is needed before this check.
  EXPECT_TRUE(FailedFor("Hauler"));
  EXPECT_EQ(car->Loader()->LoadersInUse(), 2u);
  Steps(3);
  EXPECT_EQ(journal.back(), "Preloaded Racer");
  EXPECT_EQ(Current(), "Digger");

  // Racer's slot is loaded now and no car drives it: the next preload may take it.
  Preload("Hauler");
  Steps(3);
  EXPECT_EQ(journal.back(), "Preloaded Hauler");
  EXPECT_EQ(Current(), "Digger");
  Preload("Digger");
  Steps(1);
  EXPECT_EQ(journal.back(), "Preloaded Digger") << "the current model is there to be found";
  // The one failure is the refused Hauler; its second request, with Racer idle, went through.
  EXPECT_EQ(Failures(), 1u);
}

TEST_F(CarModelChangeTest, AChangeEvictsTheOldestModelButTheOneItReplaces) {
  Make(3);
  Change("Digger");
  Steps(3);
  Preload("Racer");
  Preload("Hauler");
  Steps(3);
  // Held as a reference so that the check after the swap can tell whether Digger was unloaded.
  Engine::Ref<CarObject> digger(car->car.Get());
  // All three slots are full and Digger is the oldest, yet it is passed over because it is the
  // model being replaced.
  Change("Buggy");
  EXPECT_EQ(Current(), "Digger") << "the car drives its model until the new one is in";
  Steps(3);
  EXPECT_EQ(Current(), "Buggy");
  ASSERT_TRUE(digger);
  // Racer went (the oldest after the replaced Digger): Digger and Hauler are still there.
  journal.clear();
  Preload("Digger");
  Preload("Hauler");
  EXPECT_TRUE(journal.empty()) << "found, and handed over on the next frame";
  Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Preloaded Digger", "Preloaded Hauler"}));
  // Digger, Hauler and Buggy fill the slots, so finding the first two again cost no further
  // eviction.
  EXPECT_EQ(car->Loader()->LoadersInUse(), 3u);
  EXPECT_EQ(Failures(), 0u);
}

TEST_F(CarModelChangeTest, AsALastResortAChangeTakesTheReplacedModelsSlotAndTheCarGoesWithoutAModelMeanwhile) {
  Make(1);
  Ground();
  Change("Digger");
  Steps(3);
  Engine::Ref<CarObject> digger(car->car.Get());
  car->Play();
  // The only slot holds the model being replaced, so there is nothing else to evict and the car
  // has to give it up before Racer can load.
  Change("Racer");
  EXPECT_EQ(car->car.Get(), nullptr) << "cleared at once";
  EXPECT_FLOAT_EQ(car->BoostCapacity(), 101.0f);
  const int rpm = car->engineRPM;
  Steps(1);
  EXPECT_EQ(car->engineRPM, rpm) << "a car without a model skips its drive";
  Steps(3);
  EXPECT_FALSE(digger);
  EXPECT_EQ(Current(), "Racer");
  EXPECT_EQ(Failures(), 0u);
}

TEST_F(CarModelChangeTest, AChangeMayEvictAPreloadInFlightWhichThenReportsItsFailure) {
  Make(2);
  Change("Digger");
  Steps(3);
  Preload("Racer");
  // Digger is driven and Racer is still loading. A preload would be refused here, but a change may
  // cancel Racer's load and so keeps the car's model until Hauler is in.
  Change("Hauler");
  EXPECT_TRUE(FailedFor("Racer"));
  EXPECT_EQ(Current(), "Digger");
  Steps(3);
  EXPECT_EQ(Current(), "Hauler");
  // Racer has already reported its failure, so its success callback must not run in the later
  // frames.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Preloaded Racer"), 0);
}

TEST_F(CarModelChangeTest, AFailedLoadLogsTheCarAndKeepsTheCurrentModel) {
  Make(2);
  Change("Digger");
  Steps(3);
  auto ghost = Entry("Ghost", "Ghost", 0, 0);
  car->ChangeCar(ghost, [this](CarObject&) { journal.push_back("Completed Ghost"); });
  Steps(3);
  EXPECT_TRUE(FailedFor("Ghost"));
  EXPECT_EQ(Current(), "Digger");
  // Digger's completion is still the last entry, so the failed change raised neither CarChanged
  // nor its own callback.
  EXPECT_EQ(journal.back(), "Completed Digger");
  // Null settings are accepted by both calls and leave the current model in place.
  car->LoadCar(nullptr);
  car->ChangeCar(nullptr);
  EXPECT_EQ(Current(), "Digger");
}

}  // namespace

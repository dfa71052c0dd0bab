/*
 * Checks how car models are loaded into a fixed number of slots, given up again, and painted with
 * skins. A request goes through Load and answers by a success or a failure callback, which the
 * fixture collects in two lists; frames must be stepped before a new model can arrive. When the
 * slots are full, the oldest load makes room, but an active model is spared, and a preload is
 * refused where it would have to cancel a load in flight. The skin tests load one model and
 * compare its renderers' property blocks and materials with the catalogue's skins.
 */
#include "game/duel/car/car_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/content/car_prefabs.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/level_shop.h"
#include "game/foundation/resources/resource_object_loader.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Engine::SceneObject;
using Game::Car::CarLoader;
using Game::Car::CarLoadSetting;
using Game::Car::CarObject;
using Game::Car::CarSkin;

constexpr double kFrame = 1.0 / 60.0;

// A car's loader with two slots, over the shipped models and catalogue.
class CarLoaderTest : public GameTesting::FoundationTest {
 protected:
  CarLoaderTest() {
    Game::Content::RegisterCarPrefabs();
    shop.LoadCatalogue();
    // Two slots are the fewest that give eviction a choice: the third model has to push one out,
    // and the tests can see which.
    for (const char* name : {"Slot A", "Slot B"}) {
      auto& slot = SceneObject::Create(name);
      slot.Transform().SetParent(&loaderObject.Transform());
      slot.AddComponent<Utils::ResourceObjectLoader>();
    }
    loader = &loaderObject.AddComponent<CarLoader>();
  }

  std::shared_ptr<CarLoadSetting> Car(const std::string& name) { return shop.FindCar(name); }

  void Load(const std::shared_ptr<CarLoadSetting>& setting) {
    // The failure callback holds its own share of the setting, so the name can still be read when
    // the failure comes frames later. A null setting is recorded as "none".
    loader->Load(
        setting, [this](CarObject& car) { loaded.push_back(&car); },
        [this, setting] { failures.push_back(setting ? setting->uniqueName : "none"); });
  }

  // Earlier models stay in the list, so the size is compared to tell a new arrival from an old
  // one. Null means that no model came within three frames.
  CarObject* LoadAndWait(const std::string& name) {
    const auto before = loaded.size();
    Load(Car(name));
    world_.StepFrames(3, kFrame);
    return loaded.size() > before ? loaded.back() : nullptr;
  }

  // The default initialisers of these two references run before the constructor's body, which
  // already uses both.
  Game::Shop::LevelShop& shop = SceneObject::Create("Shop").AddComponent<Game::Shop::LevelShop>();
  SceneObject& loaderObject = SceneObject::Create("Car Loader");
  CarLoader* loader = nullptr;
  // An evicted model's pointer stays in this list after the model is gone. A test that has to
  // notice the loss holds an Engine::Ref, which turns false.
  std::vector<CarObject*> loaded;
  std::vector<std::string> failures;
};

TEST_F(CarLoaderTest, AModelArrivesOnALaterFrameInactiveAtItsSlotsOriginWithItsCatalogueEntry) {
  Load(Car("Racer"));
  EXPECT_TRUE(loaded.empty()) << "the load is asynchronous";
  // A slot counts as in use from the request on, not from the model's arrival.
  EXPECT_EQ(loader->LoadersInUse(), 1u);
  world_.StepFrames(3, kFrame);
  ASSERT_EQ(loaded.size(), 1u);
  CarObject& car = *loaded.front();
  // The model has to arrive inactive, because an active one counts as driven and could not be
  // evicted.
  EXPECT_FALSE(car.GameObject().ActiveSelf());
  EXPECT_EQ(car.Transform().LocalPosition(), glm::vec3(0.0f));
  // This compares pointers: the model refers to the catalogue's own shared entry, not to a copy of
  // it.
  EXPECT_EQ(car.LoadSetting(), Car("Racer"));
  EXPECT_EQ(car.icon(), "car_racer");
  EXPECT_EQ(car.EngineLevel(), 3);
  EXPECT_EQ(car.specialSkinPrice, 750);
  EXPECT_FALSE(car.MeshRenderers().empty());
}

TEST_F(CarLoaderTest, AskingAgainForALoadedCarGivesTheSameModelAtOnce) {
  CarObject* first = LoadAndWait("Digger");
  ASSERT_NE(first, nullptr);
  Load(Car("Digger"));
  // On a hit the success callback runs inside Load itself, and no second slot is taken.
  ASSERT_EQ(loaded.size(), 2u) << "no frame needed";
  EXPECT_EQ(loaded.back(), first);
  EXPECT_EQ(loader->LoadersInUse(), 1u);
}

TEST_F(CarLoaderTest, WithEverySlotTakenANewCarEvictsTheLoadThatStartedFirst) {
  CarObject* digger = LoadAndWait("Digger");
  CarObject* racer = LoadAndWait("Racer");
  ASSERT_NE(digger, nullptr);
  ASSERT_NE(racer, nullptr);
  // The raw pointer would look the same after the unload, so a reference that notices it is
  // needed.
  Engine::Ref<CarObject> diggerRef(digger);
  CarObject* hauler = LoadAndWait("Hauler");
  ASSERT_NE(hauler, nullptr);
  EXPECT_FALSE(diggerRef) << "the oldest model was unloaded";
  EXPECT_EQ(loader->LoadersInUse(), 2u);
  // Racer is now the oldest; asking for it again is still a hit.
  Load(Car("Racer"));
  // The callback has already run with the same model, so Racer was kept when Digger went.
  EXPECT_EQ(loaded.back(), racer);
}

// Unloaded and failed slots leave the queue, so the count stays true and the next eviction takes
// the oldest model still held rather than a slot that was already freed.
TEST_F(CarLoaderTest, UnloadedAndFailedSlotsLeaveTheEvictionQueue) {
  CarObject* digger = LoadAndWait("Digger");
  ASSERT_NE(digger, nullptr);
  // The slot is free as soon as Unload returns, without a frame.
  loader->Unload(*Car("Digger"));
  EXPECT_EQ(loader->LoadersInUse(), 0u);

  // This entry is made by hand, with a path that has no model behind it, so the load starts
  // normally and fails while the frames run.
  auto missing = std::make_shared<CarLoadSetting>();
  missing->uniqueName = "Ghost";
  missing->path = "Cars/Models/Ghost";
  Load(missing);
  world_.StepFrames(3, kFrame);
  EXPECT_EQ(failures, std::vector<std::string>{"Ghost"});
  EXPECT_TRUE(Logged(Engine::LogKind::Error, "There isn't any object: Cars/Models/Ghost"));
  EXPECT_EQ(loader->LoadersInUse(), 0u);

  // Racer and Hauler fill both slots, so Digger has to evict one, and Racer is the older.
  Engine::Ref<CarObject> racer(LoadAndWait("Racer"));
  ASSERT_TRUE(racer);
  ASSERT_NE(LoadAndWait("Hauler"), nullptr);
  ASSERT_NE(LoadAndWait("Digger"), nullptr);
  EXPECT_FALSE(racer) << "the oldest held model goes first";
  loader->UnloadAll();
  EXPECT_EQ(loader->LoadersInUse(), 0u);
}

// A model swapped into a car is the one active object among the slots: no load evicts it, whatever
// its age, and a preload leaves the oldest loaded model alone while its load is still in flight.
TEST_F(CarLoaderTest, NoLoadEvictsAModelACarIsDrivingAndAPreloadWaitsForLoadsInFlight) {
  CarObject* digger = LoadAndWait("Digger");
  ASSERT_NE(digger, nullptr);
  // Digger started first and would go first by age; being active is what spares it.
  digger->GameObject().SetActive(true);  // another car drives it
  Engine::Ref<CarObject> racer(LoadAndWait("Racer"));
  ASSERT_TRUE(racer);

  // Both callbacks may be left empty; the returned value tells whether the load started, was a hit
  // or was refused.
  EXPECT_EQ(loader->Load(Car("Hauler"), {}, {}, CarLoader::LoadPurpose::Change), CarLoader::LoadStart::Loading);
  world_.StepFrames(3, kFrame);
  EXPECT_FALSE(racer) << "the younger model went";
  EXPECT_TRUE(Engine::Ref<CarObject>(digger));

  // Hauler is loaded and idle, Digger driven: a preload may take Hauler's slot...
  failures.clear();
  EXPECT_EQ(loader->Load(Car("Racer"), {}, [this] { failures.push_back("Racer"); }, CarLoader::LoadPurpose::Preload),
            CarLoader::LoadStart::Loading);
  // ...but not Racer's while it loads, nor Digger's.
  EXPECT_EQ(loader->Load(Car("Buggy"), {}, [this] { failures.push_back("Buggy"); }, CarLoader::LoadPurpose::Preload),
            CarLoader::LoadStart::Refused);
  // A refusal reports its failure within the call, before any frame.
  EXPECT_EQ(failures, std::vector<std::string>{"Buggy"});
  world_.StepFrames(3, kFrame);
  // Racer's name would show up here if its load had been given up for Buggy.
  EXPECT_EQ(failures, std::vector<std::string>{"Buggy"});
  // The model is already there, so even a preload with no slot to spare succeeds at once.
  EXPECT_EQ(loader->Load(Car("Digger"), {}, {}, CarLoader::LoadPurpose::Preload), CarLoader::LoadStart::Loaded);
}

// A load abandoned while in flight, by an eviction or an unload, reports its failure.
TEST_F(CarLoaderTest, AbandonedLoadsReportTheirFailure) {
  Load(Car("Digger"));
  Load(Car("Racer"));
  Load(Car("Hauler"));  // evicts Digger's load before it arrived
  // The failure is reported inside the Load call that evicts, not on a later frame. Unload and
  // UnloadAll below do the same for loads still in flight.
  EXPECT_EQ(failures, std::vector<std::string>{"Digger"});
  loader->Unload(*Car("Racer"));
  EXPECT_EQ(failures, (std::vector<std::string>{"Digger", "Racer"}));
  loader->UnloadAll();
  EXPECT_EQ(failures, (std::vector<std::string>{"Digger", "Racer", "Hauler"}));
  // The frames in which the models would have arrived are still run, to show that an abandoned
  // load doesn't report success afterwards.
  world_.StepFrames(3, kFrame);
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(loader->LoadersInUse(), 0u);
}

TEST_F(CarLoaderTest, AColourSkinPaintsEveryRendererAndDefaultRestoresTheModelsOwnPaint) {
  CarObject* car = LoadAndWait("Digger");
  ASSERT_NE(car, nullptr);
  auto crimson = shop.FindSkin("Crimson");
  ASSERT_NE(crimson, nullptr);
  car->SetSkin(crimson);
  EXPECT_EQ(car->CurrentSkin(), crimson);
  // The colours live in each renderer's property block, so every renderer has to be checked and
  // not just the first.
  for (const auto& renderer : car->MeshRenderers()) {
    Engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_Color").r, crimson->mainColor.r);
    EXPECT_EQ(block.GetColor(CarObject::kHoodColor).r, crimson->hood.color.r);
    EXPECT_TRUE(block.HasFloat(CarObject::kBody2Fade));
  }
  EXPECT_EQ(car->MaterialPropertyBlock().GetColor("_Color").g, crimson->mainColor.g);

  // Special swaps the shared material, where Crimson set colours in a block; going back to Default
  // must therefore undo both the material and the block.
  car->SetSkin(shop.FindSkin("Special"));
  EXPECT_EQ(car->MeshRenderers().front()->SharedMaterial(), car->specialSkinMaterial);
  car->SetSkin(shop.FindSkin("Default"));
  EXPECT_EQ(car->MeshRenderers().front()->SharedMaterial(), car->normalSkinMaterial);
  EXPECT_FALSE(car->MeshRenderers().front()->HasPropertyBlock()) << "the model shipped without a block";

  // A null skin falls back to Default and doesn't leave the car without a skin.
  car->SetSkin(nullptr);
  EXPECT_EQ(car->CurrentSkin(), shop.FindSkin("Default"));
}

TEST_F(CarLoaderTest, ARandomSkinFollowsItsSeedAndLeavesTheSharedSequenceAlone) {
  CarObject* car = LoadAndWait("Hauler");
  ASSERT_NE(car, nullptr);
  for (int seed : {0, 7, 31, 1000}) {
    // The shared sequence is seeded twice with the same value: once to learn its first number, and
    // once around RandomSkin. If the skin choice drew from it, the number read afterwards would
    // differ.
    Engine::Random::InitState(99);
    const auto expectedNext = Engine::Random::Value();
    Engine::Random::InitState(99);
    car->RandomSkin(seed);
    const auto first = car->CurrentSkin();
    EXPECT_EQ(Engine::Random::Value(), expectedNext) << "seed " << seed;
    // The shared sequence has moved on since the first call, so an equal skin shows that the
    // choice depends on the seed alone.
    car->RandomSkin(seed);
    EXPECT_EQ(car->CurrentSkin(), first) << "seed " << seed;
    ASSERT_NE(first, nullptr);
  }
}

}  // namespace

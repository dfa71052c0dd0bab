/*
 * Checks the garage room's level, decorations, cameras and car copy by driving a GaradgeView
 * through real scene objects, saved prefs and fixed 0.05 s frames. A test builds the scene, then
 * the room, with a hook that furnishes the room while it is still inactive, so wiring and saved
 * values are in place before it starts. After that it upgrades or shows windows and steps frames,
 * since decorations appear and disappear over time through effect queues. Gems come from the
 * shared player, and the fixture's shopShows counter tells whether a refusal opened the shop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "game/duel/camera/gameplay_camera.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_object.h"
#include "game/screens/garage/garadge_element.h"
#include "game/screens/garage/garadge_element_upgrade_effect.h"
#include "game/screens/garage/garadge_view.h"
#include "tests/game/screens/garage/garage_fixture.h"

namespace {

using Game::Screens::GaradgeElement;
using Game::Screens::GaradgeElementUpgradeEffect;
using Game::Screens::GaradgeView;

class GaradgeViewTest : public GarageTesting::GarageTest {
 protected:
  // Adds the difference, so the player ends with exactly this many gems whatever the start: from
  // 7, SetGems(1) adds -6.
  void SetGems(int gems) { player->AddGems(gems - player->Gems()); }

  // A decoration at that distance in front of the garage camera (at the origin).
  GaradgeElement& AddElement(Engine::SceneObject& room, const std::string& name, float distance,
                             std::vector<std::int32_t> levels, bool withRenderer = true) {
    auto& object = Engine::SceneObject::Create(name);
    // Parented before it is placed: the position that follows is in world space, so the distance
    // holds whatever the parent's transform is.
    object.Transform().SetParent(&room.Transform(), false);
    object.Transform().SetPosition(glm::vec3(0.0f, 0.0f, distance));
    if (withRenderer) object.AddComponent<Engine::MeshRenderer>();
    auto& element = object.AddComponent<GaradgeElement>();
    // The room is still inactive while its furnishing hook runs, so the levels are set before the
    // room is switched on and decides what to show.
    element.levels = std::move(levels);
    return element;
  }

  // The effect is an object of its own and is not handed to the view; the tests that need the
  // queues make it before the room.
  void MakeEffect() {
    auto& object = Engine::SceneObject::Create("Upgrade Effect");
    effect = &object.AddComponent<GaradgeElementUpgradeEffect>();
  }

  GaradgeElementUpgradeEffect* effect = nullptr;
};

TEST_F(GaradgeViewTest, AnUpgradeSpendsOneGemSavesTheLevelAndTellsItOnce) {
  MakeGarageScene();
  // Saved before the room is made, because the room takes its starting level from here: the
  // upgrade below then gives 2 + 1 = 3.
  Engine::Prefs::SetInt(std::string(GaradgeView::kGaradgeLevelKey), 2);
  auto& view = MakeView();
  SetGems(1);
  std::vector<std::int32_t> raised;
  auto heard = view.OnGaradgeLevelChanged.Connect([&](std::int32_t level) { raised.push_back(level); });

  EXPECT_TRUE(view.Upgrade());
  EXPECT_EQ(player->Gems(), 0);
  EXPECT_EQ(Engine::Prefs::GetInt(std::string(GaradgeView::kGaradgeLevelKey), 0), 3);
  EXPECT_EQ(raised, std::vector<std::int32_t>{3});
  EXPECT_EQ(shopShows, 0);

  // Writing the level it already has says nothing.
  view.SetGaradgeLevel(3);
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(GaradgeViewTest, WithoutGemsTheShopOpensAndAtTheTopNothingHappens) {
  MakeGarageScene();
  auto& view = MakeView();
  // Lowered so that the SetGaradgeLevel(3) below already stands at the top.
  view.MaxLevel = 3;
  SetGems(0);
  EXPECT_FALSE(view.Upgrade());
  EXPECT_EQ(shopShows, 1);
  EXPECT_EQ(view.GaradgeLevel(), 0);

  // With gems to spare, the second refusal can come only from the level. The shop count staying at
  // 1 shows that the top level does not send the player to the shop.
  SetGems(5);
  view.SetGaradgeLevel(3);
  EXPECT_FALSE(view.CanUpgrade());
  EXPECT_FALSE(view.Upgrade());
  EXPECT_EQ(player->Gems(), 5);
  EXPECT_EQ(view.GaradgeLevel(), 3);
  EXPECT_EQ(shopShows, 1);
}

TEST_F(GaradgeViewTest, ADecorationComesWithItsLevelsThroughTheShowEffectAndGoesThroughTheHideEffect) {
  MakeGarageScene();
  // The shelf belongs to levels 2 and 3, so from a saved 1 three upgrades take it through hidden,
  // shown, still shown and hidden again.
  Engine::Prefs::SetInt(std::string(GaradgeView::kGaradgeLevelKey), 1);
  MakeEffect();
  GaradgeElement* element = nullptr;
  auto& view = MakeView([&](Engine::SceneObject& room) { element = &AddElement(room, "Shelf", 4.0f, {2, 3}); });
  SetGems(10);
  auto& object = element->GameObject();
  EXPECT_FALSE(object.ActiveSelf());

  ASSERT_TRUE(view.Upgrade());
  EXPECT_FALSE(object.ActiveSelf()) << "the element waits for its turn in the show queue";
  // The upgrade itself just queues the show; the object is switched on by a later frame.
  EXPECT_EQ(effect->PendingShows(), 1u);
  // The queue's wait is 0.25 s: four frames reach 0.20 s and must not be enough, while two more
  // reach 0.30 s and must be.
  Step(4, kFrame);  // 0.20 s
  EXPECT_FALSE(object.ActiveSelf());
  Step(2, kFrame);  // 0.30 s
  EXPECT_TRUE(object.ActiveSelf());

  ASSERT_TRUE(view.Upgrade());  // 3: still present
  // Going from 2 to 3 leaves the shelf's visibility as it was, so neither queue may receive it; a
  // needless entry would replay the effect.
  EXPECT_EQ(effect->PendingShows() + effect->PendingHides(), 0u);
  Step(10, kFrame);
  EXPECT_TRUE(object.ActiveSelf());

  ASSERT_TRUE(view.Upgrade());  // 4: gone through the hide queue
  EXPECT_EQ(effect->PendingHides(), 1u);
  // Six frames make 0.30 s, past the 0.25 s wait.
  Step(6, kFrame);
  EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(GaradgeViewTest, DecorationsOfOneUpgradeAppearNearestFirstAQuarterSecondApart) {
  MakeGarageScene();
  MakeEffect();
  std::vector<GaradgeElement*> elements;
  auto& view = MakeView([&](Engine::SceneObject& room) {
    // Made far to near, so that only the sorting by distance can put them in order.
    elements.push_back(&AddElement(room, "Far", 9.0f, {1}));
    elements.push_back(&AddElement(room, "Near", 2.0f, {1}));
    elements.push_back(&AddElement(room, "Middle", 5.0f, {1}));
    // Without effects it appears at once; with effects but no mesh it never changes.
    elements.push_back(&AddElement(room, "Plain", 7.0f, {1}, false));
    // Changed after the component is added but before the room is switched on, so the upgrade
    // already sees it.
    elements.back()->useEffects = false;
    elements.push_back(&AddElement(room, "Hollow", 3.0f, {1}, false));
  });
  SetGems(1);
  ASSERT_TRUE(view.Upgrade());
  // Checked before a frame has passed, so it did not go through the queue.
  EXPECT_TRUE(elements[3]->GameObject().ActiveSelf());

  std::vector<std::string> order;
  std::vector<int> frames;
  // Thirty frames are 1.5 s, while three shows six frames apart end at frame 18, so a late one
  // would still be recorded, with its wrong frame.
  for (int frame = 1; frame <= 30; ++frame) {
    Step(1, kFrame);
    for (auto* element : {elements[0], elements[1], elements[2]}) {
      const auto& name = element->GameObject().Name();
      // A decoration stays active once shown, so the search keeps it from being recorded again on
      // later frames.
      if (element->GameObject().ActiveSelf() && std::find(order.begin(), order.end(), name) == order.end()) {
        order.push_back(name);
        frames.push_back(frame);
      }
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Near", "Middle", "Far"}));
  // Just over 0.25 s after the upgrade, then one every 0.25 s or so at 0.05 s frames.
  ASSERT_EQ(frames.size(), 3u);
  // Five frames add up to about 0.25 s, which is not yet past the wait, so the sixth shows the
  // first one. The next waits start from zero, giving frames 6, 12 and 18; if the extra 0.05 s
  // were carried over, the second would come at frame 11.
  EXPECT_EQ(frames[0], 6);
  EXPECT_EQ(frames[1] - frames[0], 6);
  EXPECT_EQ(frames[2] - frames[1], 6);
  // Hollow lies at 3, between Near at 2 and Middle at 5, yet the gap between those two is still
  // six frames, so it takes no turn in the queue either.
  EXPECT_FALSE(elements[4]->GameObject().ActiveSelf());
}

TEST_F(GaradgeViewTest, TheRoomTakesOverCameraLightAndAmbientUntilTheMainMenuShows) {
  MakeGarageScene();
  auto& gameplayObject = Engine::SceneObject::Create("Gameplay Camera");
  auto& gameplayCamera = gameplayObject.AddComponent<Engine::Camera>();
  gameplayObject.AddComponent<Game::GameCore::Utils::GameplayCamera>();
  auto& garageCameraObject = Engine::SceneObject::Create("Garage Camera");
  auto& garageCamera = garageCameraObject.AddComponent<Engine::Camera>();
  auto& garageLight = garageCameraObject.AddComponent<Engine::Light>();
  const Engine::Color road{0.2f, 0.3f, 0.4f, 1.0f};
  // Set before the room takes over, as this is the value that must come back when the room closes.
  Engine::RenderSettings::SetAmbientLight(road);
  auto& view = MakeView([&](Engine::SceneObject& room) {
    // The cameras, light and platform are wired while the room is inactive, so that making it
    // active can already switch the garage camera and light off.
    auto& self = *room.GetComponent<GaradgeView>();
    self.garadgeCamera = &garageCamera;
    self.garadgeLight = &garageLight;
    auto& platform = Engine::SceneObject::Create("Platform");
    platform.Transform().SetParent(&room.Transform(), false);
    self.platform = &platform.Transform();
    self.platformSpeed = 90.0f;
  });
  EXPECT_FALSE(garageCamera.Enabled());
  EXPECT_FALSE(garageLight.Enabled());
  EXPECT_TRUE(gameplayCamera.Enabled());

  ShowGarage();
  EXPECT_TRUE(view.IsVisible());
  EXPECT_TRUE(garageCamera.Enabled());
  EXPECT_TRUE(garageLight.Enabled());
  EXPECT_FALSE(gameplayCamera.Enabled());
  EXPECT_EQ(Engine::RenderSettings::AmbientLight(), view.Ambient);
  // Ten frames are 0.5 s, and at 90 degrees a second the platform turns 45.
  Step(10, kFrame);
  const float yaw = view.platform->LocalEulerAngles().y;
  EXPECT_NEAR(yaw, 45.0f, 0.5f);

  // The shop over the garage screen keeps the room.
  shopWindow->Show();
  EXPECT_TRUE(view.IsVisible());
  EXPECT_TRUE(garageCamera.Enabled());

  mainWindow->Show();
  EXPECT_FALSE(view.IsVisible());
  EXPECT_FALSE(garageCamera.Enabled());
  EXPECT_FALSE(garageLight.Enabled());
  EXPECT_TRUE(gameplayCamera.Enabled());
  EXPECT_EQ(Engine::RenderSettings::AmbientLight(), road);
  Step(10, kFrame);
  // Half a second more would have turned it another 45 degrees if it still ran.
  EXPECT_NEAR(view.platform->LocalEulerAngles().y, yaw, 0.01f) << "the platform stands still while the room is off";
}

TEST_F(GaradgeViewTest, TheRoomShowsACopyOfThePlayersCarOnItsLayerAndLetsItGoWhenItCloses) {
  MakeGarageScene();
  auto& model = Engine::SceneObject::Create("Player Model");
  model.AddComponent<Game::Car::CarObject>();
  // A child with its own renderer shows later that the layer reaches below the root of the copy.
  auto& body = Engine::SceneObject::Create("Body");
  body.Transform().SetParent(&model.Transform(), false);
  body.AddComponent<Engine::MeshRenderer>();
  // Far from the car place, so the position check below cannot pass by chance with a copy left
  // where the model stands.
  model.Transform().SetPosition(glm::vec3(0.0f, 0.0f, 30.0f));
  auto& facadeObject = Engine::SceneObject::Create("Player Facade");
  auto& facade = facadeObject.AddComponent<Game::Car::CarFacade>();
  facade.car = model.GetComponent<Game::Car::CarObject>();
  player->carFacade = &facade;
  auto& view = MakeView([](Engine::SceneObject& room) {
    // Set before the room is switched on; the copy must take this layer from the room and not keep
    // the model's.
    room.SetLayer(21);
    auto& place = Engine::SceneObject::Create("Car Place");
    place.Transform().SetParent(&room.Transform(), false);
    place.Transform().SetLocalPosition(glm::vec3(0.0f, 0.2f, 0.0f));
    room.GetComponent<GaradgeView>()->platformCar = &place.Transform();
  });

  ShowGarage();
  auto* copy = view.Car();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &model) << "a copy, the road's car stays where it is";
  EXPECT_EQ(&copy->Transform().Parent()->GameObject(), &view.platformCar->GameObject());
  // Compared in world space, so the copy has to sit on the place itself, with no offset kept from
  // the model's 30 units.
  EXPECT_NEAR(glm::distance(copy->Transform().Position(), view.platformCar->Position()), 0.0f, 1e-4f);
  EXPECT_NE(view.CarObject(), nullptr);
  EXPECT_EQ(copy->Layer(), 21);
  EXPECT_EQ(copy->Transform().GetChild(0).GameObject().Layer(), 21) << "only the room's camera draws it";
  EXPECT_NE(model.Layer(), 21);

  // A new copy replaces the old one, never beside it.
  view.CarChanged();
  // The children are counted after a frame has passed, which leaves time for the old copy to be
  // gone; two would mean that it stayed beside the new one.
  Step(1, kFrame);
  EXPECT_EQ(view.platformCar->ChildCount(), 1u);

  mainWindow->Show();
  Step(1, kFrame);
  EXPECT_EQ(view.Car(), nullptr);
  EXPECT_EQ(view.platformCar->ChildCount(), 0u);
}

}  // namespace

/*
 * Turns the garage room on when the car selection window starts showing and off when the main
 * window does, swapping cameras, light, ambient colour and sound. While on, it keeps its own copy
 * of the player's car on the platform and follows the level's car and skin events. It also owns
 * the saved garage level: Upgrade pays for a step, and SetGaradgeLevel stores it and tells the
 * elements. isVisible_ guards both switches, so repeated window events change nothing.
 */
#include "game/screens/garage/garadge_view.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/duel/camera/gameplay_camera.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_object.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/sounds/mixer_controller.h"
#include "game/foundation/sounds/sound_source_item.h"
#include "game/foundation/ui/transition_view.h"
#include "game/foundation/windows/window.h"
#include "game/screens/common/screen_services.h"
#include "game/screens/garage/garadge_element.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/seams/later_screens.h"

namespace Game::Screens {

namespace {

// Sets the layer on each object of the tree, since setting it on the root alone would leave the
// children on theirs.
void SetLayerRecursively(::Engine::Transform& transform, int layer) {
  transform.GameObject().SetLayer(layer);
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) SetLayerRecursively(transform.GetChild(i), layer);
}

void SetBehaviourEnabled(::Engine::Behaviour* behaviour, bool enabled) {
  if (behaviour) behaviour->SetEnabled(enabled);
}

}  // namespace

// A copy starts with the room off and without a car of its own.
GaradgeView::GaradgeView(const GaradgeView& other)
    : SceneSingleton(other),
      garadgeCamera(other.garadgeCamera),
      garadgeLight(other.garadgeLight),
      platform(other.platform),
      platformCar(other.platformCar),
      platformSpeed(other.platformSpeed),
      Ambient(other.Ambient),
      MaxLevel(other.MaxLevel),
      volume(other.volume),
      ambient(other.ambient),
      carWindow(other.carWindow),
      mainWindow(other.mainWindow) {}

std::int32_t GaradgeView::GaradgeLevel() const {
  // Read from the store on first use and cached from then on; a store without the key gives 0.
  if (!garadgeLevel_) garadgeLevel_ = ::UserDataManager::Instance().LoadInt(kGaradgeLevelKey, 0);
  return *garadgeLevel_;
}

void GaradgeView::SetGaradgeLevel(std::int32_t value) {
  // An unchanged value is neither saved nor announced. This call also fills the cache on first
  // use.
  if (GaradgeLevel() == value) return;
  garadgeLevel_ = value;
  ::UserDataManager::Instance().Save(kGaradgeLevelKey, value);
  // Raised last, so a listener that asks for GaradgeLevel already gets the new value.
  OnGaradgeLevelChanged.Raise(value);
}

// Returns true only when a gem was spent and the level rose by one. If MaxLevel were 5, a call at
// 4 would reach 5, and a call at 5 would return false without taking a gem or opening the shop.
bool GaradgeView::Upgrade() {
  const auto level = GaradgeLevel();
  if (level >= MaxLevel) return false;
  auto* player = CurrentPlayer();
  if (!player || player->Gems() <= 0) {
    if (auto* shop = FindScreenWindow<IShopScreen>()) shop->Show();
    return false;
  }
  player->AddGems(-1);
  SetGaradgeLevel(level + 1);
  return true;
}

void GaradgeView::OnCreated() {
  SceneSingleton::OnCreated();
  // Only the room's own camera and light: the road's camera is the level's to switch until the room
  // first shows.
  SetBehaviourEnabled(garadgeCamera.Get(), false);
  SetBehaviourEnabled(garadgeLight.Get(), false);
  SubscribeToWindows();
  InitElements();
}

void GaradgeView::SubscribeToWindows() {
  // Windows set in the scene come first; otherwise they are looked up. If one is not found, its
  // switch is simply not connected.
  auto* shownBy = carWindow ? carWindow.Get() : FindScreenWindow<ISelectCarScreen>();
  auto* hiddenBy = mainWindow ? static_cast<::Utils::UI::Window*>(mainWindow.Get()) : MainWindow::Instance();
  if (shownBy) carWindowShowing_ = shownBy->StartShowing.Connect(::Engine::Bind(this, &GaradgeView::CarWindowShown));
  if (hiddenBy) mainWindowShowing_ = hiddenBy->StartShowing.Connect(::Engine::Bind(this, &GaradgeView::CarWindowHidden));
}

void GaradgeView::InitElements() {
  // Elements switched off at this point are left out for good, as the room was laid out.
  auto elements = GameObject().GetComponentsInChildren<GaradgeElement>(false);
  // Distances are measured from the garage camera, or from the room itself when no camera is set.
  const glm::vec3 eye = garadgeCamera ? garadgeCamera->Transform().Position() : Transform().Position();
  // Init subscribes each element in this order, so on a level change an element 2 units away
  // queues its effect before one 5 units away. The stable sort keeps equally distant elements in
  // the order they were found.
  std::stable_sort(elements.begin(), elements.end(), [eye](const GaradgeElement* a, const GaradgeElement* b) {
    return glm::distance(a->Transform().Position(), eye) < glm::distance(b->Transform().Position(), eye);
  });
  for (auto* element : elements) element->Init(*this);
}

// The gameplay camera and the room's camera get opposite states, so just one of the two is
// enabled. The room's light goes with its own camera.
void GaradgeView::SwitchCameras(bool garage) {
  if (auto* gameplay = ::Game::GameCore::Utils::GameplayCamera::Instance()) SetBehaviourEnabled(gameplay->Camera(), !garage);
  SetBehaviourEnabled(garadgeCamera.Get(), garage);
  SetBehaviourEnabled(garadgeLight.Get(), garage);
}

void GaradgeView::CarWindowShown(::Utils::UI::Window&) {
  // A second run would store the room's own ambient colour in prevColor_ and lose the one to
  // restore.
  if (isVisible_) return;
  if (auto* sound = ambient.Get()) sound->Play(volume, kFadeDuration);
  if (auto* mixer = MixerController::Instance()) mixer->SetMixerState(MixerController::MixerChannel::GARADGE, kFadeDuration);
  // Must be read before the next line replaces it; CarWindowHidden puts it back.
  prevColor_ = ::Engine::RenderSettings::AmbientLight();
  ::Engine::RenderSettings::SetAmbientLight(Ambient);
  if (auto* curtain = TransitionView::Instance()) curtain->Play();
  SwitchCameras(true);
  isVisible_ = true;
  if (auto* level = ::Game::Level::LevelFacade::Instance()) {
    // Connected only while the room is on, so car changes elsewhere build no copy.
    levelCarChanged_ = level->CarChanged.Connect(::Engine::Bind(this, &GaradgeView::CarChanged));
    levelSkinChanged_ = level->SkinChanged.Connect(::Engine::Bind(this, &GaradgeView::SkinChanged));
  }
  // The events cover later changes only, so the present car is placed now.
  CarChanged();
}

void GaradgeView::CarWindowHidden(::Utils::UI::Window&) {
  // The main window may show without the room having been on; prevColor_ would then hold no colour
  // worth restoring.
  if (!isVisible_) return;
  if (auto* sound = ambient.Get()) sound->Stop(kFadeDuration);
  if (auto* mixer = MixerController::Instance()) mixer->SetMixerState(MixerController::MixerChannel::GAMEPLAY, kFadeDuration);
  ::Engine::RenderSettings::SetAmbientLight(prevColor_);
  if (auto* curtain = TransitionView::Instance()) curtain->Play();
  SwitchCameras(false);
  isVisible_ = false;
  // Disconnected before the car goes, so no later event can build a new copy in a hidden room.
  levelCarChanged_.Disconnect();
  levelSkinChanged_.Disconnect();
  DestroyCar();
}

void GaradgeView::CarChanged() {
  // The old copy goes first, even if no new one can be made, so the platform never keeps a car
  // that is no longer chosen.
  DestroyCar();
  auto* player = CurrentPlayer();
  auto* facade = player ? player->carFacade.Get() : nullptr;
  auto* model = facade ? facade->car.Get() : nullptr;
  if (!model || !platformCar) return;
  auto& copy = ::Engine::Instantiate(model->GameObject(), platformCar.Get());
  // Centres the copy on its parent with no rotation; glm's quaternion takes w first, so (1, 0, 0,
  // 0) is the identity.
  copy.Transform().SetLocalPosition(glm::vec3(0.0f));
  copy.Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  car_ = &copy;
  carObject_ = copy.GetComponentInChildren<::Game::Car::CarObject>(true);
  // Only the garage camera draws the room's layer.
  SetLayerRecursively(copy.Transform(), GameObject().Layer());
  // Gives the copy the skin the model wears now; later ones come through SkinChanged.
  if (auto* shown = carObject_.Get()) shown->SetSkin(model->CurrentSkin());
}

void GaradgeView::SkinChanged(const std::shared_ptr<::Game::Car::CarSkin>& skin) {
  if (auto* copy = carObject_.Get()) copy->SetSkin(skin);
}

::Engine::SceneObject* GaradgeView::Car() const { return car_.Get(); }

void GaradgeView::DestroyCar() {
  if (car_) ::Engine::Destroy(*car_);
  // Both references are cleared here, so Car() returns null at once and a second call does
  // nothing.
  car_.Reset();
  carObject_.Reset();
}

void GaradgeView::Update() {
  if (!isVisible_ || !platform) return;
  // Scaled by frame time, so the speed does not depend on the frame rate: 20 per second over 0.1 s
  // turns it by 2.
  platform->Rotate(glm::vec3(0.0f, platformSpeed * ::Engine::Time::DeltaTime(), 0.0f));
}

void GaradgeView::OnDestroy() {
  carWindowShowing_.Disconnect();
  mainWindowShowing_.Disconnect();
  levelCarChanged_.Disconnect();
  levelSkinChanged_.Disconnect();
}

}  // namespace Game::Screens

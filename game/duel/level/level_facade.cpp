/*
 * Runs a fight from selection to its end and back. SelectMapAndCar picks a level and its first
 * unwon fight and requests the cars and the map; MapsLoaded and MakeConfigReady finish the job as
 * these arrive. When the match reports its ending, the trap plays and the loser breaks apart;
 * after a win the next opponent can be driven in. Restore resets player, rope and match and
 * selects again. The steps share the current level, the opponent's index and the one-shot
 * connections that wait for models. The const queries read that state without choosing a level, so
 * they give fallback values before the first selection.
 */
#include "game/duel/level/level_facade.h"

#include <string>

#include "engine/core/console.h"
#include "engine/core/delegate.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "game/duel/camera/gameplay_camera.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_loader.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_pieces.h"
#include "game/duel/car/car_single_piece.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/configs_container.h"
#include "game/duel/level/level_state_machine.h"
#include "game/duel/level/special_level_config.h"
#include "game/duel/map/map_config.h"
#include "game/duel/map/map_object.h"
#include "game/duel/map/maps_loader.h"
#include "game/duel/match/versus_maneger_config.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/player/player_facade.h"
#include "game/duel/rope/bone_rope.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/ui/loading_window.h"

namespace Game::Level {

namespace {

using ::Game::Car::CarFacade;
using ::Game::Car::CarObject;
using ::Game::Car::CarSkin;
using State = ::Game::Car::VersusManager::State;

// Replaces each "{n}" of a composite format by its argument.
std::string Format(std::string_view format, std::initializer_list<std::string> args) {
  // With {0} (map: {1}, opponent: {2}) and the arguments 7, Desert and Truck the result is 7 (map:
  // Desert, opponent: Truck). Only the first occurrence of a mark is replaced, and an argument
  // whose mark is absent is dropped.
  std::string text(format);
  int index = 0;
  for (const auto& arg : args) {
    const std::string mark = "{" + std::to_string(index++) + "}";
    if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), arg);
  }
  return text;
}

::Engine::Transform* HookOf(CarFacade* car) {
  CarObject* model = car != nullptr ? car->car.Get() : nullptr;
  return model != nullptr ? model->hook.Get() : nullptr;
}

std::int32_t RoomCounter() {
  auto* room = ::Game::Player::NameGenerator::Instance();
  return room != nullptr ? room->RoomCounter() : 0;
}

// More passes than this over completed levels means the chain has nothing left to play.
constexpr int kMaxLevelAdvances = 64;

}  // namespace

// --- lookups -------------------------------------------------------------------------------------

LevelConfig* LevelFacade::currentConfig() {
  // A flag rather than a null check, so that an empty chain is not asked again on each read. Later
  // changes of level write currentConfig_ directly.
  if (!currentConfigChosen_) {
    currentConfigChosen_ = true;
    auto* container = ConfigsContainer::Instance();
    LevelConfig* level = container != nullptr ? container->GetCurrentConfig() : nullptr;
    // A championship saved as running is played first; the chain goes on from where it was.
    auto* special = SpecialLevelConfig::Instance();
    if (special != nullptr && special->IsInChampionships()) {
      // Linked so that AdvanceToNextLevel, once the championship is completed, can hand over to
      // the level that was due.
      special->nextConfig = level;
      level = special;
    }
    currentConfig_ = level;
  }
  return currentConfig_.Get();
}

// Looked up from the index at each call, so no pointer into the opponents list is kept between
// calls; an index past the end gives null.
LevelConfig::Opponent* LevelFacade::currentOpponent() const {
  LevelConfig* level = currentConfig_.Get();
  if (level == nullptr || currentOpponentIndex_ < 0) return nullptr;
  if (currentOpponentIndex_ >= static_cast<int>(level->opponents.size())) return nullptr;
  return &level->opponents[static_cast<std::size_t>(currentOpponentIndex_)];
}

std::int32_t LevelFacade::SavedConfigIndex() {
  // -1 is the default for nothing saved. It matches no sibling index, so ChooseLevel then draws a
  // room for the first ordinary level.
  if (!savedConfigIndex_) savedConfigIndex_ = UserDataManager::Instance().LoadInt(kSavedConfigIndexKey, -1);
  return *savedConfigIndex_;
}

void LevelFacade::SetSavedConfigIndex(std::int32_t value) {
  savedConfigIndex_ = value;
  UserDataManager::Instance().Save(kSavedConfigIndexKey, value);
}

int LevelFacade::CurrentMapChunkIndex() {
  if (IsSpecialLevelNow()) return 0;
  LevelConfig* level = currentConfig_.Get();
  const auto* opponent = currentOpponent();
  return level != nullptr && opponent != nullptr ? level->OpponentIndex(*opponent) : -1;
}

glm::vec3 LevelFacade::CurrentFinishPosition() const {
  const LevelConfig* level = currentConfig_.Get();
  const auto* opponent = currentOpponent();
  const glm::vec3 finish = level != nullptr && opponent != nullptr ? level->GetFinishPositionForOpponent(*opponent)
                                                                   : glm::vec3(0.0f);
  return finish + startPositionOffset;
}

glm::vec3 LevelFacade::NextFinishPosition() const {
  const LevelConfig* level = currentConfig_.Get();
  const auto* opponent = currentOpponent();
  const glm::vec3 finish = level != nullptr && opponent != nullptr
                               ? level->GetNextFinishPositionForOpponent(*opponent)
                               : glm::vec3(0.0f);
  return finish + startPositionOffset;
}

bool LevelFacade::IsLastOpponentOfMapNow() const {
  const LevelConfig* level = currentConfig_.Get();
  const auto* opponent = currentOpponent();
  // Goes by position, not by progress, so the answer stays the same after CompleteCurrentOpponent
  // has marked the fight.
  return level != nullptr && opponent != nullptr && level->IsItLastOpponent(*opponent);
}

bool LevelFacade::IsSpecialLevelNow() const {
  const LevelConfig* level = currentConfig_.Get();
  return level != nullptr && level->Index() == SpecialLevelConfig::kIndex;
}

bool LevelFacade::IsCurrentOpponentBoss() const {
  const auto* opponent = currentOpponent();
  return opponent != nullptr && opponent->isBoss;
}

std::shared_ptr<::Game::Car::CarLoadSetting> LevelFacade::CurrentOpponentCar() const {
  const auto* opponent = currentOpponent();
  return opponent != nullptr ? opponent->car : nullptr;
}

int LevelFacade::CurrentOpponentIndex() const {
  const LevelConfig* level = currentConfig_.Get();
  const auto* opponent = currentOpponent();
  return level != nullptr && opponent != nullptr ? level->OpponentIndex(*opponent) : -1;
}

std::string LevelFacade::CurrentId() const {
  const auto* profile = player.Get();
  const LevelConfig* level = currentConfig_.Get();
  const auto& map = level != nullptr ? level->MapConfig() : nullptr;
  const auto car = CurrentOpponentCar();
  return Format(kCurrentIdFormat, {std::to_string(profile != nullptr ? profile->unlockedLevel() : 0),
                                   map ? map->mapName : std::string(), car ? car->uniqueName : std::string()});
}

std::optional<glm::vec3> LevelFacade::CurrentEndingDistance() const {
  const LevelConfig* level = currentConfig_.Get();
  auto* loader = MapsLoader::Instance();
  MapObject* map = level != nullptr && loader != nullptr ? loader->GetMap(*level) : nullptr;
  if (map == nullptr) return std::nullopt;
  return map->EndingDistance();
}

void LevelFacade::CompleteCurrentOpponent() {
  auto* opponent = currentOpponent();
  if (opponent == nullptr) return;
  // ChangeCarWithAnimation takes the first uncompleted fight as the one driving in, so the win has
  // to be recorded before the next car is brought.
  opponent->Complete();
  if (LevelConfig* level = currentConfig_.Get()) level->Save();
}

std::optional<glm::vec3> LevelFacade::LoserPosition() const {
  auto* match = versusManager.Get();
  CarFacade* loser = match != nullptr ? match->Loser() : nullptr;
  if (loser == nullptr) return std::nullopt;
  return loser->Transform().Position();
}

::Engine::Event<std::int32_t>* LevelFacade::PlayerCashChanged() {
  auto* profile = player.Get();
  return profile != nullptr ? &profile->CashChanged : nullptr;
}

std::shared_ptr<::Game::Car::CarLoadSetting> LevelFacade::GetCarLoadSettingByName(std::string_view carName) const {
  if (auto* shop = shop_.Get()) {
    for (const auto& setting : shop->carsLoadSettings) {
      if (setting && setting->uniqueName == carName) return setting;
    }
  }
  ::Engine::Console::Error(std::string(kNoCarLoadSettingMessage) + std::string(carName) + ")", this);
  return nullptr;
}

CarFacade* LevelFacade::PlayerCar() const {
  if (auto* match = versusManager.Get()) {
    if (auto* car = match->playerCarFacade.Get()) return car;
  }
  auto* profile = player.Get();
  return profile != nullptr ? profile->carFacade.Get() : nullptr;
}

CarFacade* LevelFacade::OpponentCar() const {
  auto* match = versusManager.Get();
  return match != nullptr ? match->opponentCarFacade.Get() : nullptr;
}

// --- creation ------------------------------------------------------------------------------------

void LevelFacade::OnCreated() {
  ::Utils::SceneSingleton<LevelFacade>::OnCreated();
  shop_ = GameObject().GetComponentInChildren<::Game::Shop::LevelShop>(true);
  stateMachine_ = GameObject().GetComponent<LevelStateMachine>();
  // Connected here because Start already requests cars, and MakeConfigReady depends on CarChanged
  // being relayed from both of them.
  if (auto* match = versusManager.Get()) {
    endingStarted_ = match->EndingStarted.Connect(::Engine::Bind(this, &LevelFacade::OnEndingStarted));
  }
  if (auto* car = PlayerCar()) playerCarChanged_ = car->CarChanged.Connect(::Engine::Bind(this, &LevelFacade::RaiseCarChanged));
  if (auto* car = OpponentCar()) {
    opponentCarChanged_ = car->CarChanged.Connect(::Engine::Bind(this, &LevelFacade::RaiseCarChanged));
  }
}

void LevelFacade::RaiseCarChanged(CarObject&) { CarChanged(); }

void LevelFacade::Start() {
  if (auto* window = LoadingWindow::Instance()) window->Show(false);
  SelectMapAndCar();
  LevelFacadeStarted();
}

void LevelFacade::OnDestroy() {
  // These connections call into this object, so they must not outlive it.
  endingStarted_.Disconnect();
  playerCarChanged_.Disconnect();
  opponentCarChanged_.Disconnect();
  waitingForModel_.Disconnect();
  waitingForPlayerModel_.Disconnect();
  waitingForOpponentModel_.Disconnect();
  loserTrapped_.Disconnect();
  driveIn_.Kill();
}

// --- selection -----------------------------------------------------------------------------------

void LevelFacade::SelectMapAndCar() {
  LevelConfig* level = ChooseLevel();
  if (level == nullptr) {
    ::Engine::Console::Error("LevelFacade: the level chain has no level to play.", this);
    return;
  }
  // Runs before the next fight is looked up, so an override can still change the opponents.
  level->ConfigWillBeLoaded();
  LevelConfig::Opponent* opponent = level->GetNextOpponent();
  currentOpponentIndex_ = opponent != nullptr ? level->OpponentIndex(*opponent) : -1;
  SelectOpponentCar();
  PreloadOtherOpponents();
  ::Engine::Ref<LevelFacade> self(this);
  // The load may finish after this object is gone; the reference is then empty and the callback
  // does nothing.
  auto loaded = [self] {
    if (self) self->MapsLoaded();
  };
  if (auto* maps = MapsLoader::Instance()) {
    maps->LoadMap(*level, loaded);
  } else {
    loaded();
  }
}

LevelConfig* LevelFacade::ChooseLevel() {
  // Each pass either returns a level to play or moves one on. The limit ends the loop if the chain
  // keeps handing back completed levels, such as levels without opponents.
  for (int pass = 0; pass < kMaxLevelAdvances; ++pass) {
    LevelConfig* level = currentConfig();
    if (level == nullptr) return nullptr;
    // With 2 saved, a level of index 3 stores 3 and draws a new room, while choosing level 2 again
    // keeps the room and so the opponents' names.
    if (level->Index() != SavedConfigIndex()) {
      SetSavedConfigIndex(level->Index());
      if (auto* room = ::Game::Player::NameGenerator::Instance()) room->RandomizeNewRoom();
    }
    // The level counts as not ready from here until MakeConfigReady has seen both models.
    isConfigReady_ = false;
    if (!level->IsCompleted()) return level;
    AdvanceToNextLevel();
  }
  return nullptr;
}

void LevelFacade::AdvanceToNextLevel() {
  LevelConfig* completed = currentConfig_.Get();
  auto* container = ConfigsContainer::Instance();
  if (completed == nullptr || container == nullptr) {
    currentConfig_ = nullptr;
    return;
  }
  const auto next = container->NextAfterCompleted(*completed);
  if (next.followedChain) {
    // The next level brings other opponents: the models loaded for this one go.
    if (CarFacade* opponent = OpponentCar()) {
      if (auto* loader = opponent->Loader()) loader->UnloadAll();
      // The model was just unloaded. An empty reference makes MakeConfigReady wait for the next
      // level's car instead of taking the old one as ready.
      opponent->car = nullptr;
    }
  }
  currentConfig_ = next.level;
}

void LevelFacade::SelectOpponentCar() {
  const auto car = CurrentOpponentCar();
  CarFacade* opponent = OpponentCar();
  if (!car || opponent == nullptr) return;
  // Connected first in case ChangeCar delivers the model before it returns.
  waitingForOpponentModel_ = opponent->CarChanged.Connect(::Engine::Bind(this, &LevelFacade::OnOpponentChangedCar));
  opponent->ChangeCar(car);
}

void LevelFacade::PreloadOtherOpponents() {
  LevelConfig* level = currentConfig_.Get();
  CarFacade* opponent = OpponentCar();
  if (level == nullptr || opponent == nullptr) return;
  for (std::size_t i = 0; i < level->opponents.size(); ++i) {
    const auto& other = level->opponents[i];
    if (static_cast<int>(i) == currentOpponentIndex_ || !other.car) continue;
    opponent->LoadCar(other.car);
  }
}

void LevelFacade::MapsLoaded() {
  if (auto* profile = player.Get()) ChangePlayerCar(profile->carName());
  if (auto* match = versusManager.Get()) match->RestoreCarsDefaultPositions();
  LevelConfig* level = currentConfig_.Get();
  if (level == nullptr) return;
  level->ClearTraps();
  auto* maps = MapsLoader::Instance();
  MapObject* map = maps != nullptr ? maps->GetMap(*level) : nullptr;
  // OnEndingStarted plays the trap of this same chunk, so the two calls have to agree on the
  // index.
  if (map != nullptr) map->PrepareTrap(CurrentMapChunkIndex());
  if (auto* line = finishLine.Get()) line->Transform().SetPosition(CurrentFinishPosition());
  MapAndOpponentSelected();
  MakeConfigReady();
  if (const auto& look = level->MapConfig()) ApplyMapLook(*look);
}

void LevelFacade::MakeConfigReady() {
  // Also runs as the handler of CarChanged, so the old wait is dropped before a new one is made.
  // If the opponent's model comes first, this returns with a fresh wait, and the player's model
  // then completes it.
  waitingForModel_.Disconnect();
  // The player's model is waited for as well as the opponent's, so that a fight never starts on a
  // car without one.
  CarFacade* opponent = OpponentCar();
  CarFacade* playerCar = PlayerCar();
  const bool opponentReady = opponent != nullptr && opponent->car;
  const bool playerReady = playerCar == nullptr || playerCar->car;
  if (!opponentReady || !playerReady) {
    waitingForModel_ = CarChanged.Connect(::Engine::Bind(this, &LevelFacade::MakeConfigReady));
    return;
  }
  if (auto* line = rope.Get()) line->Show();
  isConfigReady_ = true;
  if (LevelConfig* level = currentConfig_.Get()) ConfigChanged(*level);
}

void LevelFacade::ApplyMapLook(const ::Game::Gameplay::Level::Maps::MapConfig& map) {
  ::Engine::RenderSettings::SetAmbientLight(map.AmbientLight());
  ::Engine::RenderSettings::SetFog(map.UseFog());
  ::Engine::RenderSettings::SetFogColor(map.CameraClearColor());
  // x is where the fog starts and y where it ends. The fog shares its color with the camera
  // background below, so distant parts fade into it.
  const glm::vec2 fog = map.FogSetting();
  ::Engine::RenderSettings::SetFogStartDistance(fog.x);
  ::Engine::RenderSettings::SetFogEndDistance(fog.y);
  auto* gameplayCamera = ::Game::GameCore::Utils::GameplayCamera::Instance();
  if (auto* camera = gameplayCamera != nullptr ? gameplayCamera->Camera() : nullptr) {
    camera->backgroundColor = map.CameraClearColor();
    camera->farClipPlane = map.CameraFar();
  }
}

void LevelFacade::DressOpponent(CarObject& model, bool isBoss, std::int32_t seed) {
  if (isBoss) {
    model.SetSpecialSkin();
  } else {
    model.RandomSkin(seed);
  }
}

void LevelFacade::OnOpponentChangedCar(CarObject& model) {
  // Ten seeds per room, one for each possible opponent: room counter 2 and index 1 give 21. The
  // sum must match the one in ChangeToNextOpponent, so that a car that drove in gets the same seed
  // when it is selected again.
  DressOpponent(model, IsCurrentOpponentBoss(), CurrentOpponentIndex() + 10 * RoomCounter());
  // One-shot: a car that drives in later is dressed by ChangeCarWithAnimation and must not be
  // dressed again here with the old index.
  waitingForOpponentModel_.Disconnect();
  if (auto* line = rope.Get()) line->lineEnd = model.hook;
  TryEnableRope();
}

void LevelFacade::OnPlayerChangedCar(CarObject& model) {
  waitingForPlayerModel_.Disconnect();
  if (auto* line = rope.Get()) line->lineStart = HookOf(PlayerCar());
  if (auto* profile = player.Get()) {
    // The model tells which car was really put on; the profile follows it before the skin is
    // applied.
    if (const auto& setting = model.LoadSetting()) profile->ChangeCar(setting->uniqueName);
    ChangePlayerSkin(std::string_view(profile->selectedSkin()));
  }
  TryEnableRope();
}

void LevelFacade::TryEnableRope() {
  CarFacade* playerCar = PlayerCar();
  CarFacade* opponent = OpponentCar();
  // A call made while one car still has no model does nothing; the arrival of that model calls
  // this again.
  if (playerCar == nullptr || opponent == nullptr || !playerCar->car || !opponent->car) return;
  if (auto* match = versusManager.Get()) match->SetEnabled(true);
  if (auto* line = rope.Get()) line->SetEnabled(true);
}

// --- the garage ----------------------------------------------------------------------------------

void LevelFacade::ChangePlayerCar(std::string_view carName, bool ommitUnlockedRestriction) {
  auto* profile = player.Get();
  // Without a profile no car counts as owned, so only a caller that sets the flag gets past this.
  if (!ommitUnlockedRestriction && (profile == nullptr || !profile->IsCarOwned(carName))) return;
  CarFacade* car = PlayerCar();
  if (car == nullptr) return;
  const auto setting = GetCarLoadSettingByName(carName);
  if (!setting) return;
  // Connected only after the checks, so a refused or unknown name leaves no handler waiting for a
  // model.
  waitingForPlayerModel_ = car->CarChanged.Connect(::Engine::Bind(this, &LevelFacade::OnPlayerChangedCar));
  car->ChangeCar(setting);
}

void LevelFacade::ChangePlayerSkin(const std::shared_ptr<CarSkin>& skin) {
  auto* profile = player.Get();
  CarFacade* car = PlayerCar();
  // Without a profile, or for a null or unowned skin, the default one is worn.
  const std::shared_ptr<CarSkin>& worn = profile != nullptr && skin && profile->IsSkinOwned(*skin) ? skin : defaultSkin;
  if (profile != nullptr && worn) profile->ChangeSkin(*worn);
  if (CarObject* model = car != nullptr ? car->car.Get() : nullptr) model->SetSkin(worn);
  SkinChanged(skin);
}

void LevelFacade::ChangePlayerSkin(std::string_view skinName) {
  // The marker may stand anywhere in the name. The special and the default skin are tried first
  // because neither is looked up in the shop; a name found nowhere changes nothing.
  if (skinName.find(kSpecialSkinMarker) != std::string_view::npos) {
    ChangePlayerSkin(specialSkin);
    return;
  }
  if (defaultSkin && defaultSkin->name == skinName) {
    ChangePlayerSkin(defaultSkin);
    return;
  }
  auto* shop = shop_.Get();
  if (shop == nullptr) return;
  // A copy: a handler of SkinChanged may change the list.
  const auto skins = shop->shopSkins;
  for (const auto& skin : skins) {
    if (skin && skin->name == skinName) ChangePlayerSkin(skin);
  }
}

void LevelFacade::ChangeCar(CarFacade& car, std::string_view carName) {
  if (const auto setting = GetCarLoadSettingByName(carName)) car.ChangeCar(setting);
}

// --- the end of a fight --------------------------------------------------------------------------

void LevelFacade::OnEndingStarted(bool isPlayerWon) {
  // Kept for OnCarGotTrapped, which runs later and picks the next match state from it.
  isPlayerWon_ = isPlayerWon;
  LevelConfig* level = currentConfig_.Get();
  auto* maps = MapsLoader::Instance();
  if (MapObject* map = level != nullptr && maps != nullptr ? maps->GetMap(*level) : nullptr) {
    map->PlayTrap(CurrentMapChunkIndex());
  }
  auto* match = versusManager.Get();
  if (CarFacade* loser = match != nullptr ? match->Loser() : nullptr) {
    // Listening starts before the time-out is set, so its report cannot be missed. The time-out
    // lets the fight go on even if the trap never touches the loser.
    loserTrapped_ = loser->GotTrapped.Connect(::Engine::Bind(this, &LevelFacade::OnCarGotTrapped));
    loser->SetGotTrappedTimeout();
  }
  // The line moves on only when another fight follows in this level; after a loss or on the last
  // fight it stays where it is.
  if (isPlayerWon && !IsLastOpponentOfMapNow()) {
    if (auto* line = finishLine.Get()) line->Transform().SetPosition(NextFinishPosition());
  }
}

void LevelFacade::OnCarGotTrapped(CarFacade& car) {
  // The trap volume and the time-out may both report the loser: it breaks once.
  if (!loserTrapped_.Connected()) return;
  loserTrapped_.Disconnect();
  CarObject* model = car.car.Get();
  auto* pieces = model != nullptr ? model->carPieces.Get() : nullptr;
  if (pieces != nullptr) pieces->Show(*model);
  ::Engine::SceneObject* body = model != nullptr ? model->Body() : nullptr;
  // The scale goes to SwitchRopeToPiece below; a model without a body counts as scale 1.
  const glm::vec3 bodyScale = body != nullptr ? body->Transform().LocalScale() : glm::vec3(1.0f);
  if (body != nullptr) body->SetActive(false);
  if (auto* physics = car.rb.Get()) physics->SetIsKinematic(true);
  auto* match = versusManager.Get();
  if (match != nullptr && pieces != nullptr) match->SwitchRopeToPiece(*pieces, bodyScale, *model);
  // The state machine goes on after a loss as well; only a win gives the match a new state here.
  if (auto* machine = stateMachine_.Get()) machine->Continue();
  if (match != nullptr && isPlayerWon_) {
    match->SetCurrentState(IsSpecialLevelNow() || IsLastOpponentOfMapNow() ? State::Bonus
                                                                           : State::ReachingNextOpponentSolo);
  }
}

void LevelFacade::ChangeToNextOpponent() {
  LevelConfig* level = currentConfig_.Get();
  const auto* opponent = currentOpponent();
  if (level == nullptr || opponent == nullptr) return;
  // The current index stays on the beaten fight until SelectMapAndCar runs again, so the seed and
  // the next finish line are both counted from the old one.
  LevelConfig::Opponent* next = level->GetNextOpponent(*opponent);
  CarFacade* car = OpponentCar();
  if (next != nullptr && next->car && car != nullptr) {
    // With room counter 2 and index 1 this is 20 + 1 + 1 = 22, the same as OnOpponentChangedCar
    // gives for index 2.
    const std::int32_t seed = 10 * RoomCounter() + 1 + CurrentOpponentIndex();
    ChangeCarWithAnimation(*car, next->car, seed, false);
  }
  OpponentChanged();
  auto* match = versusManager.Get();
  if (auto* piece = match != nullptr ? match->CarPiece() : nullptr) piece->Restore();
}

void LevelFacade::ChangeCarWithAnimation(CarFacade& car, const std::shared_ptr<::Game::Car::CarLoadSetting>& setting,
                                         std::int32_t seed, bool startLine) {
  auto* match = versusManager.Get();
  const float distance = match != nullptr && match->config ? match->config->distanceFromFinishLine
                                                           : ::Game::Car::VersusManegerConfig{}.distanceFromFinishLine;
  // With the next finish at z 300 and a distance of 20 the car stops at z 280, and it sets out
  // kDriveInDistance behind that.
  const glm::vec3 end = NextFinishPosition() - glm::vec3(0.0f, 0.0f, distance);
  const glm::vec3 start = end - glm::vec3(0.0f, 0.0f, kDriveInDistance);
  ::Engine::Ref<LevelFacade> self(this);
  ::Engine::Ref<CarFacade> driven(&car);
  car.ChangeCar(setting, [self, driven, seed, startLine, start, end](CarObject& model) {
    // The model may arrive after the level or the car is gone.
    if (!self || !driven) return;
    // The boss of the level is the first fight not yet won: the one driving in now.
    LevelConfig* level = self->currentConfig_.Get();
    const auto* coming = level != nullptr ? level->GetNextOpponent() : nullptr;
    self->DressOpponent(model, coming != nullptr && coming->isBoss, seed);
    driven->Transform().SetPosition(start);
    ::Engine::Ref<CarObject> arrived(&model);
    // An earlier drive-in must not pull the car toward its own end point at the same time.
    self->driveIn_.Kill();
    self->driveIn_ = ::Engine::Tween::Move(driven->Transform(), end, self->changeCarDuration)
                         .OnComplete([self, arrived, startLine] {
                           if (!self || !arrived) return;
                           // The rope is tied only on arrival. startLine chooses the player's end
                           // of it, otherwise the opponent's.
                           if (auto* line = self->rope.Get()) (startLine ? line->lineStart : line->lineEnd) = arrived->hook;
                         });
  });
}

// --- back to selecting ---------------------------------------------------------------------------

void LevelFacade::Restore() {
  auto* match = versusManager.Get();
  // A fight skipped after a loss, or left while it runs, is recorded as lost before it goes.
  if (match != nullptr && match->CurrentState() != State::BeforePlay && match->CurrentState() != State::Complete) {
    match->RecordAbandonedFight();
  }
  if (auto* profile = player.Get()) profile->Restore();
  if (auto* line = rope.Get()) {
    // Back to the cars' own hooks, since OnCarGotTrapped may have moved the rope to a broken-off
    // piece.
    line->lineStart = HookOf(PlayerCar());
    line->lineEnd = HookOf(OpponentCar());
  }
  // Stopped before the match resets, so the tween does not go on moving the opponent's car.
  driveIn_.Kill();
  if (match != nullptr) match->Restore();
  // Raised between reset and selection, so listeners still see the old level and opponent index.
  Restored();
  // A lost fight is still uncompleted and is chosen again; after a win the next one is, or the
  // next level once all are done.
  SelectMapAndCar();
}

}  // namespace Game::Level

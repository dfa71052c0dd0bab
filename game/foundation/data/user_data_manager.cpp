/*
 * Reads and writes typed values in the engine's preference store, one store object per running
 * world. Saves go straight to Prefs, with booleans kept as integers and date-times as text. Loads
 * first ask HoldsOtherKind whether the stored kind fits, and fall back to the default if it does
 * not. Problems are reported through WarnOnce, which remembers the keys it has already named. The
 * first call to Instance also ties the store to the game controller's events.
 */
#include "game/foundation/data/user_data_manager.h"

#include <memory>

#include "engine/core/console.h"
#include "engine/scene/world.h"
#include "engine/storage/prefs.h"
#include "game/foundation/controller/game_controller.h"

namespace {

// The store belongs to the running world, so each world (each test) starts with a fresh one.
struct UserDataManagerSlot {
  std::unique_ptr<UserDataManager> instance;
};

// The wording completes the sentence built in HoldsOtherKind and WarnOnce, as in: the saved value
// is text where an integer is read.
std::string_view KindName(Engine::PreferenceKind kind) {
  switch (kind) {
    case Engine::PreferenceKind::Text:
      return "text";
    case Engine::PreferenceKind::Integer:
      return "an integer";
    case Engine::PreferenceKind::Real:
      return "a real number";
  }
  return "unknown";
}

}  // namespace

UserDataManager& UserDataManager::Instance() {
  auto& slot = Engine::World::Current().Extension<UserDataManagerSlot>();
  // A call that arrives while SubscribeToController is still running ends here, with a store that
  // is not connected yet. Loading and saving do not depend on the connections.
  if (slot.instance) return *slot.instance;
  // Published before it subscribes: reaching the controller may make it, and the controller's
  // creation uses this store at once.
  slot.instance = std::make_unique<UserDataManager>();
  auto& store = *slot.instance;
  store.SubscribeToController();
  return store;
}

void UserDataManager::SubscribeToController() {
  auto& controller = GameController::Instance();
  stateChanged_ = controller.OnGameStateChangedEvent.Connect(Engine::Bind(this, &UserDataManager::GameStateChanged));
  destroyed_ = controller.OnGameDestroyed.Connect(Engine::Bind(this, &UserDataManager::GameDestroyed));
}

void UserDataManager::Save(std::string_view name, std::string_view s) { Engine::Prefs::SetString(name, s); }
void UserDataManager::Save(std::string_view name, int32_t i) { Engine::Prefs::SetInt(name, i); }
void UserDataManager::Save(std::string_view name, bool b) { Engine::Prefs::SetInt(name, b ? 1 : 0); }
void UserDataManager::Save(std::string_view name, float f) { Engine::Prefs::SetFloat(name, f); }
void UserDataManager::Save(std::string_view name, const DateTime& time) { Save(name, time.ToSavedText()); }

// An absent key passes the kind check, and the default then goes to the preference store's own
// lookup.
std::string UserDataManager::LoadString(std::string_view name, std::string_view defaultValue) {
  if (HoldsOtherKind(name, Engine::PreferenceKind::Text)) return std::string(defaultValue);
  return Engine::Prefs::GetString(name, defaultValue);
}

int32_t UserDataManager::LoadInt(std::string_view name, int32_t defaultValue) {
  if (HoldsOtherKind(name, Engine::PreferenceKind::Integer)) return defaultValue;
  return Engine::Prefs::GetInt(name, defaultValue);
}

float UserDataManager::LoadFloat(std::string_view name, float defaultValue) {
  if (HoldsOtherKind(name, Engine::PreferenceKind::Real)) return defaultValue;
  return Engine::Prefs::GetFloat(name, defaultValue);
}

bool UserDataManager::LoadBool(std::string_view name, bool defaultValue) {
  // An absent key must be caught here: it would pass the kind check below and read as 0, giving
  // false even where the default is true.
  if (!Engine::Prefs::HasKey(name)) return defaultValue;
  if (HoldsOtherKind(name, Engine::PreferenceKind::Integer)) return defaultValue;
  // Zero and negative integers read as false.
  return Engine::Prefs::GetInt(name, 0) > 0;
}

std::optional<DateTime> UserDataManager::LoadDateTime(std::string_view name) {
  // The empty default stands for "nothing usable", so an absent key gives none without a warning,
  // and a value of another kind has already been reported by LoadString.
  const std::string text = LoadString(name, {});
  auto time = DateTime::FromSavedText(text);
  if (!time && !text.empty()) WarnOnce(name, "no date and time: \"" + text + "\"");
  return time;
}

bool UserDataManager::HasKey(std::string_view name) { return Engine::Prefs::HasKey(name); }

void UserDataManager::DeleateKey(std::string_view name) {
  if (Engine::Prefs::HasKey(name)) Engine::Prefs::DeleteKey(name);
}

void UserDataManager::SaveData() {
  if (!prefsAreDirty_) return;
  Engine::Prefs::Save();
  prefsAreDirty_ = false;
}

void UserDataManager::GameStateChanged(GameState state, const std::vector<std::any>&) {
  // Writing the file in the middle of a match could cost a frame; any other screen is a calm moment.
  if (state != GameState::GAMEPLAY) SaveData();
}

void UserDataManager::GameDestroyed() { SaveData(); }

void UserDataManager::LoadCompleteHandler() { PrefsLoad.Raise(); }

// True tells the caller to use its default; false means the value has the wanted kind or the key
// is absent.
bool UserDataManager::HoldsOtherKind(std::string_view name, Engine::PreferenceKind wanted) {
  const auto kind = Engine::Prefs::KindOf(name);
  // No kind can mean two things: the key is absent, which is normal and gives false, or it holds
  // something unrecognised, which warns and gives true.
  if (!kind) {
    if (Engine::Prefs::HasKey(name)) WarnOnce(name, "of no kind this game writes");
    return Engine::Prefs::HasKey(name);
  }
  if (*kind == wanted) return false;
  WarnOnce(name, std::string(KindName(*kind)) + " where " + std::string(KindName(wanted)) + " is read");
  return true;
}

void UserDataManager::WarnOnce(std::string_view name, const std::string& problem) {
  // The insertion fails when the key was named before, so one key warns once in this object's
  // life, even if a later problem with it is a different one.
  if (!warnedKeys_.emplace(name).second) return;
  Engine::Console::Warning("UserDataManager: the saved value \"" + std::string(name) + "\" is " + problem +
                           "; the default is used and the saved value is kept.");
}

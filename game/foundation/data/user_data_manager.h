#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/storage/preference_store.h"
#include "game/foundation/controller/game_state.h"
#include "game/foundation/data/date_time.h"
#include "game/foundation/data/enum_names.h"

// The game's typed layer over the engine's preference store. Every save is written through at once;
// nothing is cached, so a value written straight into the preference store under the same key reads
// back the same way.
//
// A value stored with another kind than the one read (text where an integer is asked for), a
// malformed date-time or an unknown enumeration name reads as the caller's default with one warning
// for that key; the stored value is left as it is.
class UserDataManager {
 public:
  // Made on first use. Its creation subscribes to the game controller's events, reaching it through
  // GameController::Instance().
  static UserDataManager& Instance();

  UserDataManager() = default;
  UserDataManager(const UserDataManager&) = delete;
  UserDataManager& operator=(const UserDataManager&) = delete;

  void Save(std::string_view name, std::string_view s);
  // Keeps a text literal from choosing the bool form.
  void Save(std::string_view name, const char* s) { Save(name, std::string_view(s)); }
  void Save(std::string_view name, int32_t i);
  // 1 or 0.
  void Save(std::string_view name, bool b);
  void Save(std::string_view name, float f);
  void Save(std::string_view name, const DateTime& time);
  // The value's name.
  template <NamedEnum E>
  void Save(std::string_view name, E value) {
    Save(name, EnumName(value));
  }

  std::string LoadString(std::string_view name, std::string_view defaultValue);
  int32_t LoadInt(std::string_view name, int32_t defaultValue);
  float LoadFloat(std::string_view name, float defaultValue);
  // True when the stored integer is greater than 0.
  bool LoadBool(std::string_view name, bool defaultValue);
  std::optional<DateTime> LoadDateTime(std::string_view name);
  // The value of the saved name; the lowest value of the enumeration when absent or unknown.
  template <NamedEnum E>
  E LoadEnum(std::string_view name) {
    const std::string text = LoadString(name, {});
    if (auto value = ParseEnumName<E>(text)) return *value;
    if (!text.empty()) WarnOnce(name, "an unknown value name \"" + text + "\"");
    return LowestEnumValue<E>();
  }

  bool HasKey(std::string_view name);
  // An absent key is no error.
  void DeleateKey(std::string_view name);

  // Flush points: a dirty store asks the preference store to fold its log into its file. Saves are
  // durable without this, so no save marks the store dirty.
  void SaveData();
  void GameStateChanged(GameState state, const std::vector<std::any>& args);
  void GameDestroyed();
  void LoadCompleteHandler();

  Engine::Event<> PrefsLoad;

 private:
  void SubscribeToController();
  // Whether the key holds a value of another kind than the read wants (logged once per key).
  bool HoldsOtherKind(std::string_view name, Engine::PreferenceKind wanted);
  void WarnOnce(std::string_view name, const std::string& problem);

  bool prefsAreDirty_ = false;
  std::set<std::string, std::less<>> warnedKeys_;
  Engine::Connection stateChanged_;
  Engine::Connection destroyed_;
};

/*
 * Copies a record's raw text to a second preferences key and logs both keys: "car" is kept as
 * "car_damaged". The original entry is not touched here.
 */
#include "game/duel/car/damaged_record.h"

#include <string>

#include "engine/core/console.h"
#include "engine/storage/prefs.h"

namespace Game {

void KeepDamagedRecord(std::string_view key, std::string_view text) {
  const std::string copyKey = std::string(key) + std::string(kDamagedRecordSuffix);
  ::Engine::Prefs::SetString(copyKey, text);
  ::Engine::Console::Error("Saved record \"" + std::string(key) + "\" does not parse; it was kept as \"" + copyKey +
                           "\" and is read as new.");
}

}  // namespace Game

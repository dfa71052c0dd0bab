#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/config_assets.h"

namespace Game::Car {

// One car of the catalogue: where its model is packaged, its pictures, its base levels, and the
// small saved record of the upgrades bought for it in the garage.
class CarLoadSetting {
 public:
  // The record is saved under the object name followed by this.
  static constexpr std::string_view kDataKeySuffix = "DataName";

  // The saved record; JSON fields in this order.
  struct Data {
    bool canUnlockByVideo = false;
    std::int32_t engineAddLevel = 0;
    std::int32_t boostAddLevel = 0;
  };

  // The asset at a packaged-resource path; its object name is the last part of the path. A missing
  // or malformed asset is logged and reads as the code defaults.
  static std::shared_ptr<CarLoadSetting> Load(std::string_view resourcePath);

  const std::string& Name() const { return name_; }
  void SetName(std::string name);

  std::int32_t BaseEngineLevel() const { return baseEngineLevel; }
  std::int32_t BaseBoostLevel() const { return baseBoostLevel; }
  // What the garage shows.
  std::int32_t EngineLevel();
  std::int32_t BoostLevel();
  // What the drive model uses: each bought level counts the remote upgrade power.
  std::int32_t EffectiveEngineLevel();
  std::int32_t EffectiveBoostLevel();

  bool CanBeUnlockedByVideo() { return GetData().canUnlockByVideo; }
  void SetCanBeUnlockedByVideo(bool value);

  // Read from the preference store on first use and kept for the process. A saved text that does
  // not read as the record is copied under its key + "_damaged" and the car starts without upgrades.
  Data& GetData();
  void Save();
  const std::string& DataKey();

  std::string uniqueName;
  std::string path;
  std::string icon;
  std::string specialIcon;
  std::int32_t baseEngineLevel = 0;
  std::int32_t baseBoostLevel = 0;

 private:
  std::string name_;
  std::optional<std::string> dataKey_;
  std::optional<Data> data_;
};

ENGINE_CONFIG_FIELDS(CarLoadSetting, uniqueName, path, icon, specialIcon, baseEngineLevel, baseBoostLevel)

}  // namespace Game::Car

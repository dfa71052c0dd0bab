#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/firebase/remote_config_table.h"

namespace Game::Player {

// The player's stock of instant boost refills, one per run of the game (held by the world, like
// the game controller), made on first use. A refill fills the player car's tank to three
// capacities, which the car then burns off by itself.
class BoostRefils {
 public:
  static constexpr std::string_view kAmountKey = "BoostRefilsAmount";
  static constexpr std::string_view kCanUseKey = "BoostRefilsCanUse";
  static constexpr std::string_view kEnabledKey = "BoostsRefilsEnabled";

  static BoostRefils& Instance();

  // Remote "BoostsRefilsEnabled"; an absent or unreadable value keeps true.
  bool isEnabled = true;

  // Read once and cached; a set saves, and a positive amount makes the refills usable.
  std::int32_t Amount();
  void SetAmount(std::int32_t amount);
  // False whenever refills are switched off remotely.
  bool CanUse();
  void SetCanUse(bool canUse);
  void Add(std::int32_t amount);
  // False with no refills or while the tank is above its capacity.
  bool Use();
  // Every saved value was wiped: the next read goes to the store again.
  void ForgetSaved();

  // Reads the remote switch at once when the remote configuration is ready, else when it becomes so.
  BoostRefils();
  ~BoostRefils();
  BoostRefils(const BoostRefils&) = delete;
  BoostRefils& operator=(const BoostRefils&) = delete;

 private:
  void ApplyRemoteValues(const ::Velmora::Firebase::RemoteConfigTable& values);

  std::optional<std::int32_t> amount_;
  std::optional<bool> canUse_;
  bool waitingForRemote_ = false;
};

}  // namespace Game::Player

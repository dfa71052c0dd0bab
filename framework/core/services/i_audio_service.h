#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Audio {

// Framework audio. Not installed in this game.
// A facade service: configuration chooses its implementation.
class IAudioService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Audio.IAudioService";
  static constexpr const char* kTypeKey = "audioServiceType";
  static constexpr const char* kDefaultType = "Velmora.Audio.AudioService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora::Audio

#pragma once

namespace Tallwick::Zestplay {

// Puts the SDK into the game: the start-up seam (start the SDK, cache the rewarded placements, the
// advertising-identifier pre-permission window) and the banner seam the match calls, both served by
// the SDK and the game's advertisement rules. The executable calls it once before its first scene.
void RegisterAdvertisingSdk();
// Takes both registrations back and forgets the SDK's process-wide state, as a new process begins.
void UnregisterAdvertisingSdk();

}  // namespace Tallwick::Zestplay

/*
 * Counts nested holds and raises events only at the edges: two Raises and two Releases give one
 * Locked and one Unlocked.
 */
#include "framework/localization/semaphore.h"

#include <stdexcept>

#include "framework/core/exceptions/exceptions.h"

namespace Velmora {

void Semaphore::Raise() {
  if (++value_ == 1) Locked.Raise();
}

void Semaphore::Release() {
  if (value_ == 0) {
    Exceptions::Throw(std::logic_error(kReleaseAtZero));
    return;
  }
  if (--value_ == 0) Unlocked.Raise();
}

}  // namespace Velmora

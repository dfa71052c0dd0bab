/*
 * Finishes an operation once, updating its state before Completed is raised.
 */
#include "engine/routine/async_operation.h"

namespace Engine {

void AsyncOperation::Complete() {
  if (done_) return;
  progress_ = 1.0f;
  done_ = true;
  Completed.Raise(*this);
}

}  // namespace Engine

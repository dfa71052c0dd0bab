#pragma once

#include "tests/engine/core/log_capture.h"

namespace Velmora::Testing {

using LogCapture = ::Engine::Testing::LogCapture;

}  // namespace Velmora::Testing

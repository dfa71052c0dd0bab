#pragma once

#include "engine/scene/behaviour.h"

namespace Engine {

// The input module's view of the input devices; a derived class can stand in for the devices.
class BaseInput : public Behaviour {};

}  // namespace Engine

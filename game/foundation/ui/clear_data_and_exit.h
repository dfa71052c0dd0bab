#pragma once

#include "engine/scene/behaviour.h"

// A developer button: forgets every saved preference and quits.
class ClearDataAndExit : public ::Engine::Behaviour {
 public:
  void Clicked();
};

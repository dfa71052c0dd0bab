#include "engine/core/console.h"

int main() {
  Engine::Console::Info("rope-duel");
  return 0;
}

/*
 * Wipes the stored preferences, then asks the application to quit.
 */
#include "game/foundation/ui/clear_data_and_exit.h"

#include "engine/scene/application.h"
#include "engine/storage/prefs.h"

void ClearDataAndExit::Clicked() {
  ::Engine::Prefs::DeleteAll();
  ::Engine::Application::Quit();
}

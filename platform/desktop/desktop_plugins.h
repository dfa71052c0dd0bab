#pragma once

namespace Platform {

// Registers every desktop plug-in class under its native class name. Idempotent; call it once at
// start-up, before the framework's services look their classes up.
void RegisterDesktopPlugins();

// Stops every plug-in's thread and forgets its state (open popup, listeners, records, entries);
// the files in the data folder stay. The end of a run does it (RunState) once the plug-ins were
// registered or used; a test calls it to start a second run of the plug-ins over the same data
// folder.
void ResetDesktopPlugins();

// Waits until every plug-in has written what it was given and posted every answer asked for so far
// (a delayed popup answer that is not due yet excepted).
void FlushDesktopPlugins();

}  // namespace Platform

#pragma once

namespace Platform {

// Registers every desktop plug-in class under its native class name. Idempotent; call it once at
// start-up, before the framework's services look their classes up.
void RegisterDesktopPlugins();

// Stops every plug-in's thread and forgets its state (open popup, listeners, records, entries);
// the files in the data folder stay. The application calls it at exit, tests between cases.
void ResetDesktopPlugins();

// Waits until every plug-in has written what it was given and posted every answer asked for so far
// (a delayed popup answer that is not due yet excepted).
void FlushDesktopPlugins();

}  // namespace Platform

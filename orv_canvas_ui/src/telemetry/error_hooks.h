#pragma once

// Reports the run's errors to the session sentinel before the handlers that were there:
// Qt's critical and fatal messages and uncaught exceptions. Once per run; later calls do
// nothing.

namespace orv::ui {

void installErrorHooks();

}  // namespace orv::ui

#pragma once

// The GPU window: the part of a sheet an engine canvas covers.

namespace orv::ui {

// The in-process engine host is running, so GPU windows and the engine's own brushes
// (bucket, smudge) can be used.
bool finestraGpuDisponibile();

}  // namespace orv::ui

#pragma once

namespace orv::ui {

// What the floating reference window shows: a client reference photo of the project, a
// personal reference of the library, or a snapshot of the current sheet.
enum class FonteRiferimento { cliente, reference, foglio };

}  // namespace orv::ui

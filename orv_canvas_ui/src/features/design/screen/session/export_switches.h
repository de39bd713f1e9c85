#pragma once

// The editor's export switches that outlive one export: the mirror of the share dialog,
// kept while the editor lives, and whether an A4 tile export is running (one at a time).
// Kept beside the editor state (editorSideRecord).

namespace orv::ui {

struct ExportSwitches {
  bool mirror = false;
  bool tileExportRunning = false;
};

}  // namespace orv::ui

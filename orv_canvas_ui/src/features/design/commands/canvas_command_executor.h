#pragma once

// Applies a command to the open document forward (redo) or backward (undo), through the
// host alone. A step that cannot be taken answers false and leaves the document as it
// was; a payload value of the wrong type raises CommandTypeError.

#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_host.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class CanvasCommandExecutor {
 public:
  explicit CanvasCommandExecutor(CanvasCommandHost& host) : host_(host) {}

  bool apply(const CanvasCommand& command) { return _run(command, false); }
  bool revert(const CanvasCommand& command) { return _run(command, true); }

  // The layers of the payload's "sheet" (missing: 0), or the layers shown when that sheet
  // does not exist.
  DesignLayerList& ownerListFor(const Json& payload);
  CanvasCommandHost& host() { return host_; }

  bool _run(const CanvasCommand& command, bool revert);

  // Whether the document shows the command's effect: its strokes, texts, images and
  // layers are there (or gone, for removals). A command log restored after a crash may
  // name steps the saved document never got, or miss steps it did get.
  bool showsEffect(const CanvasCommand& command);
  // The commands of a restored log that can be undone safely: the newest ones whose
  // effect the document lacks are dropped, then the run of commands it shows is kept up
  // to the first older one it does not show. Oldest first, as given.
  std::vector<CanvasCommandPtr> tailShownByDocument(const std::vector<CanvasCommandPtr>& commands);

 private:
  bool showsLayerList(const Json& p);

  CanvasCommandHost& host_;
};

}  // namespace orv::ui

#pragma once

// The kinds of undoable edit and their one table: the name the command log stores, the
// history panel's label and step kind, and the executor's handler of each.

#include <optional>
#include <span>
#include <string_view>

namespace orv::ui {

class CanvasCommand;
class CanvasCommandExecutor;

// In the order the command reader lists them.
enum class CanvasCommandKind {
  strokeAdd,
  textAdd,
  textReplace,
  layerMove,
  imageFlip,
  imageTransform,
  imageAdd,
  imageRemove,
  imageRaster,
  layerList,
  layerContent,
  layerProps,
  imageGeom,
  docActive,
  layerBatch,
};

// The kind of a row of the history panel.
enum class TipoPasso { tratto, testo, immagine, livello, modifica };

struct CanvasCommandKindRow {
  CanvasCommandKind kind;
  std::string_view name;
  // String-table key of the history panel's label.
  std::string_view labelKey;
  TipoPasso tipo;
  // Applies (revert false) or reverts the command through the executor's host.
  bool (*run)(CanvasCommandExecutor& executor, const CanvasCommand& command, bool revert);
};

// Every kind, in enum order.
std::span<const CanvasCommandKindRow> canvasCommandKinds();
const CanvasCommandKindRow& kindRow(CanvasCommandKind kind);
// The stored name ("stroke.add", ...).
std::string_view kindName(CanvasCommandKind kind);
// Nothing for a name no kind has.
std::optional<CanvasCommandKind> kindFromName(std::string_view name);

}  // namespace orv::ui

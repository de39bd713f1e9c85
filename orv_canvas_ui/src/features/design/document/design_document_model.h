#pragma once

// The open drawing: sheets, mannequin layers, each section's mother-zone sheet, the active
// indices and the document-level selection. Every change made through it or through the
// lists it hands out reports a revision kind.

#include <QRectF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/design_canvas_sheet.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/revision_list.h"
#include "platform/src/base/alive_token.h"

namespace orv::ui {

// The workspace's sections (workspace/workspace_mega_section.h), only as the key of a map.
enum class WorkspaceMegaSection;

enum class DocumentRevisionKind { structure, content, selection };

using DesignSheetList = RevisionList<DesignCanvasSheetPtr>;

class DesignDocumentModel {
 public:
  using OnRevision = std::function<void(DocumentRevisionKind)>;

  // One sheet "Foglio 1" with its default layer, one mannequin layer "Manichino 1".
  explicit DesignDocumentModel(OnRevision onRevision);
  DesignDocumentModel(const DesignDocumentModel&) = delete;
  DesignDocumentModel& operator=(const DesignDocumentModel&) = delete;

  const std::shared_ptr<DesignSheetList>& sheets() const { return sheets_; }
  const DesignLayerListPtr& mannequinLayers() const { return mannequinLayers_; }
  int activeSheetIndex() const { return activeSheetIndex_; }
  int mannequinActiveLayerIndex() const { return mannequinActiveLayerIndex_; }
  const std::optional<QString>& selectedImageId() const { return selectedImageId_; }
  const std::optional<QRectF>& selectedLayerBounds() const { return selectedLayerBounds_; }
  double layerSelectionAngle() const { return layerSelectionAngle_; }

  // The sheet index of each section's mother zone; changed in place by the sheet code.
  std::map<WorkspaceMegaSection, int> motherZoneSheetIndices;
  // A layer kept for pasting.
  DesignLayerPtr clipboardLayer;

  // None when the active index lies outside the sheet list.
  DesignCanvasSheetPtr activeSheet() const;
  // The sheet's layers as a list that reports every change (wrapping it the first time).
  DesignLayerListPtr layersOf(const DesignCanvasSheetPtr& sheet);
  // None without an active sheet.
  DesignLayerListPtr activeSheetLayers();
  // 0 without an active sheet.
  int activeSheetLayerIndex() const;
  // The mannequin layers for −1, a sheet's layers for its index, none otherwise.
  DesignLayerListPtr layersForSheet(int index);

  void setActiveSheetIndex(int index);
  void setSheetActiveLayerIndex(const DesignCanvasSheetPtr& sheet, int index);
  void setActiveSheetLayerIndex(int index);
  void setMannequinActiveLayerIndex(int index);
  void setSelectedImageId(const std::optional<QString>& id);
  void setSelectedLayerBounds(const std::optional<QRectF>& bounds);
  void setLayerSelectionAngle(double angle);
  void setActiveSheetLayers(DesignLayerList::Lista layers);
  // Installing layers or sheets (a loaded document) also keeps later ids above theirs.
  void setMannequinLayers(DesignLayerList::Lista layers);
  void setSheets(DesignSheetList::Lista sheets);
  // For changes inside a layer, which the model does not see.
  void markContentChanged();

 private:
  void report(DocumentRevisionKind kind);
  RevisionList<DesignLayerPtr>::Callback structureCallback();

  OnRevision onRevision_;
  AliveFlag alive_;
  std::shared_ptr<DesignSheetList> sheets_;
  DesignLayerListPtr mannequinLayers_;
  int activeSheetIndex_ = 0;
  int mannequinActiveLayerIndex_ = 0;
  std::optional<QString> selectedImageId_;
  std::optional<QRectF> selectedLayerBounds_;
  double layerSelectionAngle_ = 0;
};

}  // namespace orv::ui

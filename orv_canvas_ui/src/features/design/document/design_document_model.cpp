#include "orv_canvas_ui/src/features/design/document/design_document_model.h"

#include <cmath>

namespace orv::ui {

namespace {

bool stessiLimiti(const std::optional<QRectF>& a, const std::optional<QRectF>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  // Exact on purpose: QRectF's operator== is fuzzy.
  return a->x() == b->x() && a->y() == b->y() && a->width() == b->width() && a->height() == b->height();
}

}  // namespace

DesignDocumentModel::DesignDocumentModel(OnRevision onRevision) : onRevision_(std::move(onRevision)) {
  auto primo = std::make_shared<DesignCanvasSheet>(DesignCanvasSheet{.name = QStringLiteral("Foglio 1")});
  sheets_ = std::make_shared<DesignSheetList>(std::make_shared<std::vector<DesignCanvasSheetPtr>>(1, primo),
                                              structureCallback());
  auto manichino = std::make_shared<DesignLayer>(
      DesignLayer{.name = QStringLiteral("Manichino 1"), .layerKind = DesignLayerKind::draft});
  mannequinLayers_ = std::make_shared<DesignLayerList>(
      std::make_shared<std::vector<DesignLayerPtr>>(1, std::move(manichino)), structureCallback());
}

void DesignDocumentModel::report(DocumentRevisionKind kind) {
  if (onRevision_) onRevision_(kind);
}

RevisionList<DesignLayerPtr>::Callback DesignDocumentModel::structureCallback() {
  // Lists may outlive the document (undo keeps sheets); a dead document hears nothing.
  return [this, alive = alive_.token()] {
    if (alive) report(DocumentRevisionKind::structure);
  };
}

DesignCanvasSheetPtr DesignDocumentModel::activeSheet() const {
  if (activeSheetIndex_ < 0 || static_cast<std::size_t>(activeSheetIndex_) >= sheets_->length())
    return nullptr;
  return (*sheets_)[static_cast<std::size_t>(activeSheetIndex_)];
}

DesignLayerListPtr DesignDocumentModel::layersOf(const DesignCanvasSheetPtr& sheet) {
  if (!sheet) return nullptr;
  if (sheet->layers && sheet->layers->reportsChanges()) return sheet->layers;
  auto wrapped = sheet->layers ? std::make_shared<DesignLayerList>(*sheet->layers, structureCallback())
                               : std::make_shared<DesignLayerList>(nullptr, structureCallback());
  sheet->layers = wrapped;
  return wrapped;
}

DesignLayerListPtr DesignDocumentModel::activeSheetLayers() {
  return layersOf(activeSheet());
}

int DesignDocumentModel::activeSheetLayerIndex() const {
  const auto sheet = activeSheet();
  return sheet ? sheet->activeLayerIndex : 0;
}

DesignLayerListPtr DesignDocumentModel::layersForSheet(int index) {
  if (index == -1) return mannequinLayers_;
  if (index < 0 || static_cast<std::size_t>(index) >= sheets_->length()) return nullptr;
  return layersOf((*sheets_)[static_cast<std::size_t>(index)]);
}

void DesignDocumentModel::setActiveSheetIndex(int index) {
  if (index == activeSheetIndex_) return;
  activeSheetIndex_ = index;
  report(DocumentRevisionKind::structure);
}

void DesignDocumentModel::setSheetActiveLayerIndex(const DesignCanvasSheetPtr& sheet, int index) {
  if (!sheet || sheet->activeLayerIndex == index) return;
  sheet->activeLayerIndex = index;
  report(DocumentRevisionKind::selection);
}

void DesignDocumentModel::setActiveSheetLayerIndex(int index) {
  setSheetActiveLayerIndex(activeSheet(), index);
}

void DesignDocumentModel::setMannequinActiveLayerIndex(int index) {
  if (index == mannequinActiveLayerIndex_) return;
  mannequinActiveLayerIndex_ = index;
  report(DocumentRevisionKind::selection);
}

void DesignDocumentModel::setSelectedImageId(const std::optional<QString>& id) {
  if (id == selectedImageId_) return;
  selectedImageId_ = id;
  report(DocumentRevisionKind::selection);
}

void DesignDocumentModel::setSelectedLayerBounds(const std::optional<QRectF>& bounds) {
  if (stessiLimiti(bounds, selectedLayerBounds_)) return;
  selectedLayerBounds_ = bounds;
  report(DocumentRevisionKind::selection);
}

void DesignDocumentModel::setLayerSelectionAngle(double angle) {
  if (angle == layerSelectionAngle_) return;  // NaN on either side never compares equal
  layerSelectionAngle_ = angle;
  report(DocumentRevisionKind::selection);
}

void DesignDocumentModel::setActiveSheetLayers(DesignLayerList::Lista layers) {
  const auto sheet = activeSheet();
  if (!sheet) return;
  idUnicoDopoIlCaricamento({}, layers ? *layers : std::vector<DesignLayerPtr>{});
  if (sheet->layers && sheet->layers->reportsChanges()) {
    sheet->layers->rebind(std::move(layers));
    return;
  }
  sheet->layers = std::make_shared<DesignLayerList>(std::move(layers), structureCallback());
  report(DocumentRevisionKind::structure);
}

void DesignDocumentModel::setMannequinLayers(DesignLayerList::Lista layers) {
  idUnicoDopoIlCaricamento({}, layers ? *layers : std::vector<DesignLayerPtr>{});
  mannequinLayers_->rebind(std::move(layers));
}

void DesignDocumentModel::setSheets(DesignSheetList::Lista sheets) {
  idUnicoDopoIlCaricamento(sheets ? *sheets : std::vector<DesignCanvasSheetPtr>{});
  sheets_->rebind(std::move(sheets));
}

void DesignDocumentModel::markContentChanged() {
  report(DocumentRevisionKind::content);
}

}  // namespace orv::ui

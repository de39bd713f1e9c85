#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"

#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_zona.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_contorno_al_dito.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_free_canvas.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/foglio_libero_grande.h"
#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"

namespace orv::ui {
namespace {

using Section = WorkspaceMegaSection;

// The zones that keep a mother sheet of their own, with its name.
const std::array<std::pair<Section, const char*>, 1> kMotherZones{{{Section::editor, "Editor"}}};

const std::array<std::pair<Section, const char*>, 11> kSectionNames{{
    {Section::editor, "editor"},
    {Section::stencil, "stencil"},
    {Section::genera, "genera"},
    {Section::testo, "testo"},
    {Section::simulazione, "simulazione"},
    {Section::scuola, "scuola"},
    {Section::portfolio, "portfolio"},
    {Section::manichino, "manichino"},
    {Section::fotoInstagram, "fotoInstagram"},
    {Section::stima, "stima"},
    {Section::clientPhotos, "clientPhotos"},
}};

DesignCanvasSheetPtr namedSheet(const QString& name) {
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->name = name;
  return sheet;
}

// The move that brings [lo, hi] inside [vlo, vhi], aligning the start when it is too long.
double moveInto(double lo, double hi, double vlo, double vhi) {
  if (hi - lo >= vhi - vlo) return vlo - lo;
  if (hi > vhi) return vhi - hi;
  if (lo < vlo) return vlo - lo;
  return 0;
}

// The sections shown full screen over the canvas: nothing of the canvas lies in their zones.
bool coversTheCanvas(Section section) {
  return section == Section::scuola || section == Section::manichino || section == Section::portfolio ||
         section == Section::fotoInstagram;
}

bool sameBoxSize(QSizeF a, QSizeF b) {
  return std::abs(a.width() - b.width()) <= 0.5 && std::abs(a.height() - b.height()) <= 0.5;
}

}  // namespace

ViewMatrix viewCenteredOn(QPointF p, double scale, QSizeF box) {
  return multiplyViewMatrix(
      viewTranslation(box.width() / 2 - p.x() * scale, box.height() / 2 - p.y() * scale),
      viewUniformScale(scale));
}

void DesignScreenBridgeZones::_ensureMotherZoneSheets() {
  DesignDocumentModel& doc = s_._doc();
  auto& zones = doc.motherZoneSheetIndices;
  const bool wasEmpty = zones.empty();
  for (const auto& [section, name] : kMotherZones) {
    if (zones.contains(section)) continue;
    const QString zoneName = QString::fromUtf8(name);
    const auto& sheets = doc.sheets();
    if (section == Section::editor) {
      for (std::size_t i = 0; i < sheets->length(); ++i) {
        const DesignCanvasSheet& sheet = *(*sheets)[i];
        if (sheet.sceneOrigin || sheet.freeCanvas) continue;
        const bool mapped = std::any_of(zones.begin(), zones.end(),
                                        [&](const auto& z) { return z.second == static_cast<int>(i); });
        if (mapped) break;
        (*sheets)[i]->name = zoneName;
        zones[section] = static_cast<int>(i);
        break;
      }
      if (zones.contains(section)) continue;
    }
    const auto found = std::find_if(sheets->begin(), sheets->end(),
                                    [&](const DesignCanvasSheetPtr& s) { return s->name == zoneName; });
    if (found != sheets->end()) {
      zones[section] = static_cast<int>(found - sheets->begin());
    } else {
      sheets->add(namedSheet(zoneName));
      zones[section] = static_cast<int>(sheets->length()) - 1;
    }
  }
  if (wasEmpty && zones.contains(Section::editor)) doc.setActiveSheetIndex(zones.at(Section::editor));
}

void DesignScreenBridgeZones::_activateSheet(int index) {
  DesignDocumentModel& doc = s_._doc();
  const auto& sheets = doc.sheets();
  if (index < 0 || index >= static_cast<int>(sheets->length())) return;
  const DesignCanvasSheetPtr sheet = (*sheets)[static_cast<std::size_t>(index)];
  const int count = static_cast<int>(sheet->layers->length());
  const bool switched = index != doc.activeSheetIndex();
  // Through the accessor, so the sheet being left keeps the ink the engine drew for it.
  CanvasStateAccessors(s_)._activeCanvasSheetIdx(index);
  doc.setActiveSheetLayerIndex(count == 0 ? 0 : std::clamp(sheet->activeLayerIndex, 0, count - 1));
  // The engine still holds the sheet left: a stroke begun now waits for the new sheet's rebuild.
  if (switched) DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
}

void DesignScreenBridgeZones::_focusMotherZoneSheet(WorkspaceMegaSection section) {
  _ensureMotherZoneSheets();
  const auto& zones = s_._doc().motherZoneSheetIndices;
  const auto it = zones.find(section);
  if (it == zones.end() || it->second == s_._doc().activeSheetIndex()) return;
  _activateSheet(it->second);
  DesignScreenFinestraGpu(s_)._ritiraFinestraGpu();
}

void DesignScreenBridgeZones::_activateMotherZoneSheet(WorkspaceMegaSection section) {
  _ensureMotherZoneSheets();
  if (!s_._doc().motherZoneSheetIndices.contains(section)) return;
  _focusMotherZoneSheet(section);
  // Switching the sheet alone leaves the saved thumbnail current.
  const bool stale = s_._thumbnailStale;
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  s_._thumbnailStale = stale;
}

void DesignScreenBridgeZones::_focusFreeWorkspaceCanvas() {
  DesignScreenFreeCanvas(s_)._focusFreeWorkspaceCanvas();
}

WorkspaceMegaSection DesignScreenBridgeZones::_sectionForName(const QString& name) {
  for (const auto& [section, text] : kSectionNames) {
    if (name == QLatin1String(text)) return section;
  }
  return Section::editor;
}

QString DesignScreenBridgeZones::_nameOfSection(WorkspaceMegaSection section) {
  for (const auto& [candidate, text] : kSectionNames) {
    if (candidate == section) return QString::fromLatin1(text);
  }
  return QStringLiteral("editor");
}

bool DesignScreenBridgeZones::_handleUnifiedSelectPointerDown(const PointerEvent& event, QPointF p) {
  CanvasStateAccessors a(s_);
  DesignScreenImageHelpers helpers(s_);
  DesignScreenBridgeSelectionSync sync(s_);
  const QPointF workspace = p + DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin();
  const bool onePointer = s_._activePointerIds.size() == 1;
  const auto rebuild = [this] { s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1); };
  if (DesignScreenFotoZona(s_)._fotoProDisegnaContorno()) {
    // Over the photo being edited a press starts a new outline, never a move of the photo.
    if (!onePointer) return true;
    if (s_._contourClosed) helpers._clearContour();
    DesignScreenContornoAlDito(s_)._contornoComincia(event, p);
    rebuild();
    return true;
  }
  if (const ImageElementPtr selected = helpers._selectedImage(); selected && !selected->locked) {
    const std::optional<HandleType> handle =
        hitTestHandle(*selected, p, DesignScreenObjectSelect(s_)._misureManiglie());
    if (handle && *handle != HandleType::body &&
        DesignScreenImageGeom(s_)._onSelectedImageTransformPointerDown(event, p)) {
      sync._syncUnifiedSelectionBridge();
      return true;
    }
    if (handle == HandleType::body) {
      helpers._clearSelectBodyPending();
      startImageDrag(*selected, p);
      s_._imageHandle = HandleType::body;
      sync._syncUnifiedSelectionBridge();
      return true;
    }
  }
  const DesignLayerListPtr layers = a._docLayers();
  const ImageElementPtr hit = layers ? hitTestImage(layers->items(), p) : nullptr;
  const SelectionRasterMode mode = a._selectionRasterMode();
  const bool contour = a._selectionWorkflow() == SelectionWorkflowMode::drawContour;
  if (mode == SelectionRasterMode::rectangle && !hit && onePointer) {
    DesignScreenSelezioneRettangolo(s_)._iniziaRettangolo(event, p);
    rebuild();
    return true;
  }
  if (contour && !s_._contourClosed && onePointer) {
    DesignScreenContornoAlDito(s_)._contornoComincia(event, p);
    s_._contourTapScene = workspace;
    rebuild();
    return true;
  }
  if ((mode == SelectionRasterMode::magicWand || mode == SelectionRasterMode::clone ||
       mode == SelectionRasterMode::mask) &&
      hit && hit->image) {
    s_._rasterTapPointer = event.pointer;
    s_._rasterTapPoint = p;
    s_._rasterTapImageId = hit->id;
    return true;
  }
  if (contour && mode == SelectionRasterMode::none) {
    if (!s_._contourClosed) return true;
    if (hit) {
      DesignScreenContornoAlDito(s_)._contornoToccoFuoriGiu(event, workspace, p);
      return true;
    }
    helpers._clearContour();
    sync._syncUnifiedSelectionBridge();
    rebuild();
    return true;
  }
  if (!hit) {
    a._selectedImageId(std::nullopt);
    helpers._clearContour();
    sync._syncUnifiedSelectionBridge();
    rebuild();
    return true;
  }
  if (a._selectedImageId() != hit->id) {
    a._selectedImageId(hit->id);
    sync._syncUnifiedSelectionBridge();
  }
  if (!hit->locked) {
    s_._pendingImagePressPointer = event.pointer;
    s_._pendingImagePressPoint = p;
    startImageDrag(*hit, p);
  }
  rebuild();
  return true;
}

void DesignScreenBridgeZones::startImageDrag(const ImageElement& image, QPointF p) {
  s_._imageDragStart = p;
  s_._imageStartPosition = image.position;
  s_._imageStartSize = image.size;
  s_._imageStartRotation = image.rotation;
  s_._imageStartImageId = image.id;
}

void DesignScreenBridgeZones::_centerCameraOnEditor() {
  centerCameraFrom(s_._viewport().scale());
}

void DesignScreenBridgeZones::_reframeForNewSize() {
  centerCameraFrom(framingFromScale());
}

void DesignScreenBridgeZones::centerCameraFrom(double current) {
  if (!s_._canvasBox || !s_._activeCanvasSize) return;
  const QSizeF canvas = *s_._activeCanvasSize;
  if (canvas.width() < 2 || canvas.height() < 2) return;
  // An editor laid out under a full-screen section (one opened from the portfolio with nothing
  // mounted) frames its sheet, which is what shows when the section closes.
  const WorkspaceMegaSection active = s_._workspaceSection();
  const WorkspaceMegaSection section = coversTheCanvas(active) ? Section::editor : active;
  const QPointF centre = WorkspaceSectionNotifier::sceneCenter(section, canvas);
  if (section != Section::editor) {
    _panViewportToScenePoint(centre);
    return;
  }
  const double scale = InquadraturaEditor::scala(canvas, s_._canvasBox->size(), current);
  _panViewportToScenePoint(InquadraturaEditor::centro(centre), scale);
  // The framing started from `current`: framed again, the view starts from it again.
  if (s_._lastFraming) s_._lastFraming->fromScale = current;
}

bool DesignScreenBridgeZones::_viewAsLastFramed() const {
  return s_._lastFraming && s_._lastFraming->view == s_._viewport().matrix();
}

double DesignScreenBridgeZones::framingFromScale() const {
  return _viewAsLastFramed() ? s_._lastFraming->fromScale : s_._viewport().scale();
}

void DesignScreenBridgeZones::_restoreView(const ViewMatrix& view) {
  const double from = framingFromScale();
  s_._lastFraming.reset();
  s_._viewport().transformController().setValue(view);
  s_._restoredViewFromScale.reset();
  if (s_._canvasBox && s_._activeCanvasSize) {
    _placeRestoredView(from);
  } else {
    s_._restoredViewFromScale = from;
  }
}

void DesignScreenBridgeZones::_placeRestoredView(double fromScale) {
  s_._restoredViewFromScale.reset();
  const std::optional<QSizeF> framedFor = sizeFramedFor(fromScale);
  if (!framedFor || !s_._canvasBox) return;
  s_._lastFraming = CanvasSessionController::CameraFraming{s_._viewport().matrix(), fromScale};
  if (!sameBoxSize(*framedFor, s_._canvasBox->size())) _reframeForNewSize();
}

std::optional<QSizeF> DesignScreenBridgeZones::sizeFramedFor(double fromScale) const {
  if (!s_._activeCanvasSize || !s_._canvasBox || s_._workspaceSection() != Section::editor)
    return std::nullopt;
  const QSizeF canvas = *s_._activeCanvasSize;
  if (canvas.width() < 2 || canvas.height() < 2) return std::nullopt;
  const ViewMatrix& view = s_._viewport().matrix();
  // A placing puts its point in the middle of the canvas: where the view puts that point
  // gives the size the view was placed for, and the placing redone for that size must give
  // the view back.
  const auto placedFor = [&](QPointF point, const auto& scaleFor) -> std::optional<QSizeF> {
    const QPointF middle = mapByViewMatrix(view, point);
    const QSizeF box(2 * middle.x(), 2 * middle.y());
    if (box.width() <= 0 || box.height() <= 0) return std::nullopt;
    const ViewMatrix placed =
        viewCenteredOn(point, std::clamp(scaleFor(box), kCameraMinScale, kCameraMaxScale), box);
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const double tolerance = 1e-6 * std::max({1.0, std::abs(placed[i]), std::abs(view[i])});
      if (std::abs(placed[i] - view[i]) > tolerance) return std::nullopt;
    }
    return box;
  };
  const QPointF centre = WorkspaceSectionNotifier::sceneCenter(Section::editor, canvas);
  // A flight to the section keeps the zoom, which an artist's pan keeps too: taken for the
  // studio's only when it was made for this very size.
  const std::optional<QSizeF> flight = placedFor(centre, [&](QSizeF) { return fromScale; });
  if (flight && sameBoxSize(*flight, s_._canvasBox->size())) return flight;
  // The editor's framing, fitted to the canvas width.
  return placedFor(InquadraturaEditor::centro(centre),
                   [&](QSizeF box) { return InquadraturaEditor::scala(canvas, box, fromScale); });
}

void DesignScreenBridgeZones::_panViewportToScenePoint(QPointF scenePoint, std::optional<double> scala) {
  if (!s_._canvasBox) return;
  const double from = framingFromScale();
  const double scale = std::clamp(scala.value_or(s_._viewport().scale()), kCameraMinScale, kCameraMaxScale);
  s_._viewport().transformController().setValue(viewCenteredOn(scenePoint, scale, s_._canvasBox->size()));
  s_._lastFraming = CanvasSessionController::CameraFraming{s_._viewport().matrix(), from};
}

void DesignScreenBridgeZones::_traslaViewportDiSchermo(QPointF delta) {
  if (delta.isNull() || !s_._mounted()) return;
  ViewMatrix m = s_._viewport().matrix();
  m[12] += delta.x();
  m[13] += delta.y();
  s_._viewport().transformController().setValue(m);
}

void DesignScreenBridgeZones::_mostraRiquadroNelViewport(QRectF rect) {
  if (!s_._canvasBox || s_._canvasBox->width() <= 0 || s_._canvasBox->height() <= 0) return;
  const QRectF box = *s_._canvasBox;
  const QRectF visible = box.adjusted(12, 12, -12, -12);
  if (visible.width() <= 0 || visible.height() <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
  const double fit = std::min(visible.width() / rect.width(), visible.height() / rect.height());
  double zoom = 1;
  if (fit < 1) {
    const double current = s_._viewport().scale();
    zoom = std::clamp(fit * current, kCameraMinScale, kCameraMaxScale) / current;
  }
  if (std::abs(zoom - 1) > 0.000001) {
    const ViewMatrix m = s_._viewport().matrix();
    const QPointF corner = unmapByViewMatrix(m, rect.topLeft() - box.topLeft());
    const ViewMatrix about = multiplyViewMatrix(
        viewTranslation(corner.x(), corner.y()),
        multiplyViewMatrix(viewUniformScale(zoom), viewTranslation(-corner.x(), -corner.y())));
    s_._viewport().transformController().setValue(multiplyViewMatrix(m, about));
  }
  const double right = rect.left() + rect.width() * zoom;
  const double bottom = rect.top() + rect.height() * zoom;
  const QPointF move(moveInto(rect.left(), right, visible.left(), visible.right()),
                     moveInto(rect.top(), bottom, visible.top(), visible.bottom()));
  _traslaViewportDiSchermo(move);
}

QPointF DesignScreenBridgeZones::_sceneToCanvasViewport(QPointF sheetPoint) {
  const QPointF origin =
      DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin(s_._activeCanvasSize.value_or(QSizeF()));
  return mapByViewMatrix(s_._viewport().matrix(), sheetPoint + origin);
}

void DesignScreenBridgeZones::_togliFogliVecchi() {
  static const QStringList kOld = {QStringLiteral("Stencil"), QStringLiteral("AI"), QStringLiteral("Testo"),
                                   QStringLiteral("Simulazione")};
  DesignDocumentModel& doc = s_._doc();
  const std::vector<DesignCanvasSheetPtr> before = doc.sheets()->items();
  std::vector<DesignCanvasSheetPtr> kept;
  std::optional<int> newActive;
  int dropped = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const DesignCanvasSheet& sheet = *before[i];
    const bool old = !sheet.sceneOrigin && !sheet.freeCanvas && kOld.contains(sheet.name);
    if (static_cast<int>(i) == doc.activeSheetIndex() && !old) newActive = doc.activeSheetIndex() - dropped;
    if (old) {
      ++dropped;
    } else {
      kept.push_back(before[i]);
    }
  }
  if (dropped == 0) return;
  if (kept.empty()) kept.push_back(namedSheet(QStringLiteral("Editor")));
  if (!newActive) {
    const auto editor = std::find_if(kept.begin(), kept.end(), [](const DesignCanvasSheetPtr& s) {
      return s->name == QStringLiteral("Editor");
    });
    newActive = editor == kept.end() ? 0 : static_cast<int>(editor - kept.begin());
  }
  doc.setSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::move(kept)));
  doc.setActiveSheetIndex(*newActive);
}

void DesignScreenBridgeZones::_allargaFoglioLiberoDopoLoad() {
  s_._loadChangedSheets = false;
  const auto& sheets = s_._doc().sheets();
  for (std::size_t i = 0; i < sheets->length(); ++i) {
    if (DesignCanvasSheetPtr grown = allargaFoglioLibero((*sheets)[i]); grown != (*sheets)[i]) {
      sheets->set(i, std::move(grown));
      s_._loadChangedSheets = true;
    }
  }
}

void DesignScreenBridgeZones::_riallineaZoneMadriDopoLoad() {
  DesignDocumentModel& doc = s_._doc();
  auto& zones = doc.motherZoneSheetIndices;
  if (zones.empty()) return;
  std::map<QString, int> byName;
  const auto& sheets = doc.sheets();
  for (std::size_t i = 0; i < sheets->length(); ++i)
    byName.try_emplace((*sheets)[i]->name, static_cast<int>(i));
  std::map<WorkspaceMegaSection, int> realigned;
  for (const auto& [section, name] : kMotherZones) {
    if (!zones.contains(section)) continue;
    const auto it = byName.find(QString::fromUtf8(name));
    if (it != byName.end()) realigned[section] = it->second;
  }
  zones = std::move(realigned);
  const int active = doc.activeSheetIndex();
  if ((active < 0 || active >= static_cast<int>(sheets->length())) && zones.contains(Section::editor)) {
    doc.setActiveSheetIndex(zones.at(Section::editor));
  }
}

}  // namespace orv::ui

#pragma once

// The layers new content lands on: draft layers made for drawing when the active layer
// cannot take ink, the add-a-layer action, the layer an image goes to and the placing of
// an image on a sheet, the base layer a list never lacks, and the content tests of a layer.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/arto_cono_cm.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

// How an image is placed on a sheet: its layer's name, blend mode and opacity, where its
// pixels came from, and a place, size, turn, mirror and limb fit the caller already knows.
struct ImagePlacement {
  std::optional<QString> name{};
  std::optional<QString> url{};
  ImageBlendMode blendMode = ImageBlendMode::normal;
  double layerOpacity = 1.0;
  std::optional<QPointF> explicitPosition{};
  std::optional<QSizeF> explicitSize{};
  double rotation = 0;
  bool flipX = false;
  bool flipY = false;
  std::optional<QSizeF> artoStesoCm{};
  std::optional<ArtoConoCm> artoCono{};
};

class DesignScreenLayersTyped {
 public:
  explicit DesignScreenLayersTyped(DesignScreenState& state) : s_(state) {}

  // True when it made a new draft layer the active one because the active layer is a
  // reference, client photo, 3D body or measures layer; an eraser never makes one.
  bool _ensureActiveDraftForDrawing(bool forEraser = false);
  // Whether strokes may land on the layer: measures, references, photos and bodies take none.
  static bool _layerTakesInk(const DesignLayer& layer);
  static bool _layerHasAnyContent(const DesignLayer& layer);
  // The number of draft layers of the edited list plus 1.
  int _nextDraftNumber() const;
  // The first "<base> <n>" from `from` up that no layer of the list bears.
  static QString _nomeLibero(const DesignLayerList& layers, const QString& base, int from);

  // A new draft at the bottom of the stack, made active.
  void _addDraftLayer();
  // Inserts a ready-made layer (at the bottom when no index is given) and makes it active,
  // as one layer-list step so older steps keep their indices.
  void _insertTypedLayer(const DesignLayerPtr& layer, std::optional<int> at = std::nullopt);
  bool _activeLayerIsDraft() const;
  // The editor's AI image tier follows the active layer: draft on a draft or variant layer,
  // the final drawing on any other.
  void _syncImageGenTierToActiveLayer();

  // Images by their unrotated box, stroke points and needle hits by position; any text.
  static bool _layerIntersectsRect(const DesignLayer& layer, const QRectF& rect);

  // The active layer when an image may go onto it as it is: an empty, unlocked draft.
  DesignLayerPtr _livelloVuotoPerUnImmagine() const;
  struct ImageTarget {
    DesignLayerPtr layer;
    bool created = false;
  };
  ImageTarget _resolveImageTargetLayer(ImageBlendMode blendMode, std::optional<QString> name, double opacity);
  // A new draft on top of the list, after the list has its base layer.
  static DesignLayerPtr _createContentLayerOn(DesignLayerList& layers,
                                              ImageBlendMode blendMode = ImageBlendMode::normal,
                                              std::optional<QString> name = std::nullopt,
                                              double opacity = 1.0);
  static void _ensureEmptyBaseLayer(DesignLayerList& layers);
  // Removes the layer when it is empty and not the last one.
  static bool _pruneEmptyContentLayer(DesignLayerList& layers, const DesignLayerPtr& layer);

  // On the active floating sheet, else on the mother sheet (the editor's when the free
  // canvas is active). Only the name, URL, blend mode and layer opacity are read.
  void _addDraftLayerWithImage(const QImage& image, const ImagePlacement& placement = {});
  // On the mother sheet of the active section: fitted and centred unless told otherwise, on
  // the empty active draft or a new layer on top, as one undo step. Nothing at the layer cap.
  void _addImageToMotherZoneLayer(const QImage& image, const ImagePlacement& placement = {});
  // The same on the active floating sheet, with no place, turn, mirror or limb of its own.
  void _addImageToActiveFloatingSheet(const QImage& image, const ImagePlacement& placement = {});
  // A motif of a known size in millimetres, on the editor's mother sheet at the document's
  // scale; `artoSteso`: it is a flattened limb of that size.
  void _importExtractedTattooMm(const QImage& image, std::optional<QString> name, double widthMm,
                                double heightMm, bool artoSteso = false,
                                std::optional<ArtoConoCm> artoCono = std::nullopt);

  // The measure ruler.
  static constexpr std::uint32_t kMeasureColor = 0xFF7C7C86;
  struct MeasureGeometry {
    QString label{};
    std::vector<QPointF> points{};
  };
  struct MeasureArc {
    double degrees = 0;
    std::vector<QPointF> points{};
  };
  struct MeasureCircle {
    QPointF centre{};
    double radius = 0;
  };
  void _toggleMeasuresRulerMode();
  void _spegniRighelloPerCambioStrumento();
  // Off a measures layer: the layer in use before the ruler went on, else the nearest layer
  // that takes ink; true when the active layer changed.
  bool _riattivaLivelloPrimaDelleMisure();
  // Content pasted on a measures layer goes where ink goes instead, on a new draft when no
  // other layer takes it.
  void _lasciaIlLivelloMisurePerIncollare();
  // Makes the active layer, when it is empty, or else a new layer above it the measures
  // layer, and switches the ruler on.
  void _promoteActiveLayerToMeasures();
  bool _activeLayerIsMeasures() const;
  int _nextMeasuresNumber() const;
  // The sheet's canvas width over the document width in centimetres; 40 when unknown.
  double _measurePxPerCm() const;
  // True when the press started a measure and nothing else may take it.
  bool _tryBeginMeasureDrag(const PointerEvent& event);
  void _updateMeasureDrag(const PointerEvent& event);
  void _commitMeasureDrag(const PointerEvent& event);
  void _cancelMeasureDrag(int pointer);
  MeasureGeometry _measureGeometryFor(QPointF start, QPointF end, double pxPerCm) const;
  static std::optional<MeasureArc> _measureFitArc(QPointF start, QPointF end,
                                                  const std::vector<QPointF>& path);
  static std::optional<MeasureCircle> _measureCircleThrough(QPointF a, QPointF b, QPointF c);
  static double _measurePathLength(const std::vector<QPointF>& points);
  // Undo (`add` false) and redo of a measure: the stroke leaves the layer and comes back
  // as its last stroke.
  void _rimettiMisura(const DesignLayerPtr& layer, const DrawStrokePtr& stroke, bool add);
  // The measure being dragged, drawn over the canvas whose view starts at `viewerOrigin`;
  // none while nothing is dragged.
  QWidget* _buildMeasureDragPreview(QWidget* parent, QPointF viewerOrigin = {});

 private:
  // Steps shared by the mother and floating sheets; `fallbackPosition` where a sheet with
  // no paint size yet puts the image; `syncTier`: the AI image tier follows the new active
  // layer. An AI result keeps the job and session it came from.
  void placeImage(const QImage& image, const ImagePlacement& placement, QPointF fallbackPosition,
                  bool syncTier = false);

  DesignScreenState& s_;
};

}  // namespace orv::ui

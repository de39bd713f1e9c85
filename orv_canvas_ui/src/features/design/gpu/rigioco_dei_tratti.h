#pragma once

// The document's strokes as one engine canvas replays them: batch strokes for a replay
// blob (from the samples recorded live when the stroke was only moved, else from its
// points), and the brush, zone and samples of a stroke drawn again through the live calls,
// all in the native pixels of the target geometry (a canvas, a GPU window or a bake).

#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/brush_engine_config.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/model/zona_scelta.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "orv_metal_canvas/src/metal_replay_stroke.h"

namespace orv::ui {

class RigiocoDeiTratti {
 public:
  RigiocoDeiTratti(metal::MetalCanvasGeometryPtr geometria, QString pennaDiAdesso, double anni)
      : RigiocoDeiTratti(std::move(geometria), std::move(pennaDiAdesso), {}, anni) {}
  RigiocoDeiTratti(metal::MetalCanvasGeometryPtr geometria, QString pennaDiAdesso,
                   QHash<QString, BrushEngineConfig> pennelliDelProgetto, double anni)
      : geometria(std::move(geometria)),
        pennaDiAdesso(std::move(pennaDiAdesso)),
        pennelliDelProgetto(std::move(pennelliDelProgetto)),
        anni(anni) {}

  // None for a brush a blob cannot carry.
  std::optional<metal::MetalReplayBrushConfig> configDelLotto(const DrawStroke& stroke) const;
  metal::MetalReplayStroke lottoDelTratto(const DrawStroke& stroke,
                                          const metal::MetalReplayBrushConfig& config, bool inProcess,
                                          bool needle) const;
  metal::MetalReplayStroke lottoMacchina(const MachineStroke& stroke) const;
  // A pen's units on its replayed stroke (its config set): its grain's, and its speed's when
  // the stroke has speed opacity.
  void unitaDellaPenna(const DrawStroke& stroke, metal::MetalReplayStroke& out) const;
  // The live samples re-posed when they can be, else the bucket hits, else one per point.
  std::vector<metal::MetalPointerSample> campioni(const DrawStroke& stroke, bool needle) const;
  std::optional<std::vector<metal::MetalPointerSample>> colpiDalVivo(const DrawStroke& stroke) const;
  // Negative pressures carry the recolour parameters; timestamps count the hits.
  std::vector<metal::MetalPointerSample> colpiDelSecchiello(const DrawStroke& stroke) const;
  std::vector<metal::MetalPointerSample> campioniMacchina(const MachineStroke& stroke, double raggio) const;
  std::optional<std::vector<float>> zonaDelTratto(const DrawStroke& stroke) const;
  // The largest dot radius; the first dot's when none is above 0.
  static double raggioMacchina(const MachineStroke& stroke);
  // The stroke's brush id, "vector.classic" when it has none.
  static QString pennelloDi(const DrawStroke& stroke);
  static bool _ago(const QString& brushId);
  static bool isNeedle(const DrawStroke& stroke);
  // A needle point's pressure (the size of its print) and opacity, as the CPU needle drawing
  // reads them: a bundle of the machine sampler carries both apart, a plain point's opacity
  // is its pressure. The engine takes the opacity in the sample's tilt slot.
  static double pressioneDellAgo(const StrokePoint& p);
  static double opacitaDellAgo(const StrokePoint& p);
  // A needle's sample carries its pressure as both painters size the hit by it, 0.05 to 1
  // (a point without one lays its lightest hit): the geometry's floor of 0.2 and its firm
  // weight for a pressure below 0.01 would make the engine's hit of a light touch the larger.
  static metal::MetalPointerSample conPressioneDellAgo(metal::MetalPointerSample sample, double pressure);
  std::optional<BrushEngineConfig> pennelloDelProgetto(const QString& brushId) const;

  // The stroke's brush on the client for a live replay; answers the needle flag.
  bool applicaPennello(metal::MetalCanvasController& controller, const DrawStroke& stroke) const;
  void applicaPennelloMacchina(metal::MetalCanvasController& controller, const MachineStroke& stroke) const;
  // "beginStroke", with the stroke's zone when it has one.
  void iniziaTratto(metal::MetalCanvasController& controller, const DrawStroke& stroke) const;

  std::optional<std::vector<QPointF>> _riferimentoDiAdesso(const DrawStroke& stroke) const;
  // The native canvas size that bounds re-posed samples; none for a GPU window.
  std::optional<QSizeF> _foglioDeiColpi() const;
  static std::vector<metal::MetalPointerSample> _colpi(const std::vector<double>& numeri);

  const metal::MetalCanvasGeometryPtr geometria;
  const QString pennaDiAdesso;
  const QHash<QString, BrushEngineConfig> pennelliDelProgetto;
  const double anni;
};

// The canvas-logical point of a sheet point: relative to a GPU window's origin, else
// clamped into the canvas as the geometry does.
QPointF logicoDellaTela(const metal::MetalCanvasGeometry& geometria, QPointF sheetPoint);
// x and y of the sample made from that point.
QPointF nativoDellaTela(const metal::MetalCanvasGeometry& geometria, QPointF sheetPoint);
std::optional<ZonaScelta> zonaNativa(const metal::MetalCanvasGeometry& geometria,
                                     const std::optional<ZonaScelta>& zona);
// The project's brush table as the builder keys it.
QHash<QString, BrushEngineConfig> pennelliDelProgettoDa(const std::map<QString, BrushEngineConfig>& tabella);
// Successive pieces of at most 512 samples; none for no samples.
std::vector<std::vector<metal::MetalPointerSample>> aPezziDa512(
    const std::vector<metal::MetalPointerSample>& samples);

}  // namespace orv::ui

#pragma once

// Finished AI results onto the canvas: centred on the active layer, on a new draft layer, or
// where a ready tile was dropped on a sheet, a zone or the free canvas. Each placed image
// keeps the job and session it came from.

#include <qcoro/qcorotask.h>

#include <QPointF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenSettingsAiApply {
 public:
  explicit DesignScreenSettingsAiApply(DesignScreenState& state) : s_(state) {}

  // Fetches the result and places it fitted and centred on the active layer, or with
  // `livelloNuovo` on a new draft layer named after the label. A result that cannot be had
  // tells the user why; an editor gone meanwhile places nothing.
  QCoro::Task<> _addAiResultLayer(QString url, QString label, bool livelloNuovo = false);
  // A quick variant's result on a new layer at the end of the list, named "Variante" and the
  // number of variant layers plus one, at (50, 50) in half its pixel size: a variant layer
  // derived from the active one when that is a draft or variant layer, else a drawing
  // layer. Nothing without room for one more layer or when the picture cannot be had.
  QCoro::Task<> _addQuickVariantLayer(QString url);
  // The result centred where it was dropped (global screen coordinates): onto the stencil
  // sheet, else onto the floating sheet, zone or free canvas under the point, on a layer of
  // its own named after the label.
  QCoro::Task<> _addAiResultAtScreenPos(QString url, QPointF globalPos, bool ontoStencil, QString label);

  // The generate action: the run's options read from the bridge, its waiting published
  // there. Stops with a hint when there is nothing to generate; answers the payload sent.
  // With the reference option on, a selected image goes as the run's reference; a drawn
  // contour is rasterised first and sent when ready (the answer then holds no reference).
  std::optional<Json> _applyCanvasAiGenerate(const QString& freeText, const QString& style);
  // Sends a generate payload as an image job and publishes its wait and results.
  void _sendGenera(const Json& payload);
  // Ends the generate panel's wait; results not awaited stay.
  void _generaNonInAttesa(DesignScreenBridge& bridge);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

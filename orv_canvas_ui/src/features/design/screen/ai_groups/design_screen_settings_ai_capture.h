#pragma once

// What the editor can hand to the AI tools of the settings panels: whether there is
// something selected to work on, and the selection as the reference picture of a request.

#include <qcoro/qcorotask.h>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

// A picture of part of the sheet and the area of the sheet it covers.
struct CatturaDellaSelezione {
  QImage picture;
  QRectF area;
};

// The bounds grown on every side by 4 % of their longer side and cut to the sheet; none for
// bounds missing, empty or not finite, or a cut under 1 x 1.
std::optional<QRectF> ritaglioConMargine(const std::optional<QRectF>& bounds, QSizeF canvas);
// The part of the capture under `cut`, copied pixel for pixel: left and top rounded down,
// right and bottom up; what lies outside the capture comes out transparent.
QImage ritagliaCattura(const CatturaDellaSelezione& capture, const QRectF& cut);

class DesignScreenSettingsAiCapture {
 public:
  static constexpr int kLatoMassimo = 1024;

  explicit DesignScreenSettingsAiCapture(DesignScreenState& state) : s_(state) {}

  // A selected image with pixels; or an active layer with strokes, machine strokes, texts
  // or images together with a selected area in object select, a closed contour of at least
  // 3 points while drawing a contour, or content bounds of its own.
  bool _hasToolSelectionTarget() const;
  // The line and wash sentences of a reference clean-up (both values taken to 0..1), then
  // the sentence that keeps the subject.
  static QString _referenceAiPromptSuffix(double lineWeight, double greyWash);
  // The notice that asks the artist to select something first.
  void _snackSelectContentFirst() const;
  // Whether generate may send the selection as its reference: a selected image with
  // pixels, or a drawn contour.
  bool _generaUsaRiferimento() const;
  // A closed contour of at least 3 points while drawing a contour.
  bool _contornoDisegnato() const;
  // The selected image's pixels; else the one photo a rectangle selection holds alone;
  // else the selection scope cut around the selection with a 4 % margin. Shrunk to at most
  // 1024 px and sent as a PNG data URL; none when there is nothing to capture. The whole
  // sheet (`foglioIntero`) sends the scope uncut and looks for no selected photo.
  QCoro::Task<std::optional<QString>> _selectionReferenceBase64(bool suBianco = false,
                                                                bool foglioIntero = false);
  // The contour's bounds; in object select the selected bounds; else the active layer's
  // content bounds. In the active sheet's coordinates.
  std::optional<QRectF> _bordiDellaSelezionePerAi() const;
  // The photo a rectangle selection of the active layer holds with nothing else, decoded,
  // neither turned nor flipped.
  std::optional<QImage> _fotoSolaNellaSelezione() const;
  // The active layer inside the drawn contour, or inside the selected bounds in object
  // select, or whole; with the area of the sheet the picture covers. None before the layout,
  // without content, or when the layer's pictures can't all be had (the user is told).
  QCoro::Task<std::optional<CatturaDellaSelezione>> _rasterizeSelectionScope();
  // The active layer clipped to the path or else the rectangle (only what the rectangle
  // selection holds with `soloSelezioneRettangolo`), with the stroke being drawn, the
  // machine's live and fresh strokes; its ink baked by the GPU engine when it runs, at the
  // bake's pixels per unit, else drawn here one pixel a unit. The picture covers the whole
  // sheet; none before the layout or without an active layer.
  QCoro::Task<std::optional<QImage>> _rasterizeActiveLayerWithClip(std::optional<QPainterPath> clipPath,
                                                                   std::optional<QRectF> clipRect,
                                                                   bool soloSelezioneRettangolo = false);
  // The picture shrunk to at most 1024 px on its long side (on white with suBianco) as a
  // data URL; none when it cannot be encoded.
  static std::optional<QString> _downscaledImageBase64(const QImage& picture, bool suBianco);
  static std::optional<QString> _uiImageToBase64(const QImage& picture,
                                                 const QString& etichetta = QStringLiteral("cattura"));

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

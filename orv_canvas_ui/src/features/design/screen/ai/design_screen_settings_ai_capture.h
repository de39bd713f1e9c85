#pragma once

// What the editor can hand to the AI tools of the settings panels: whether there is
// something selected to work on, and the selection as the reference picture of a request.

#include <qcoro/qcorotask.h>
#include <QImage>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenSettingsAiCapture {
 public:
  static constexpr int kLatoMassimo = 1024;

  explicit DesignScreenSettingsAiCapture(DesignScreenState& state) : s_(state) {}

  // A selected image with pixels; or an active layer with strokes, machine strokes, texts
  // or images together with a selected area in object select, a closed contour of at least
  // 3 points while drawing a contour, or content bounds of its own.
  bool _hasToolSelectionTarget() const;
  // Whether generate may send the selection as its reference: a selected image with
  // pixels, or a drawn contour.
  bool _generaUsaRiferimento() const;
  // A closed contour of at least 3 points while drawing a contour.
  bool _contornoDisegnato() const;
  // The selected image's pixels, or the active layer inside the drawn contour, shrunk to
  // at most 1024 px and sent as a PNG data URL; none when there is nothing to capture.
  QCoro::Task<std::optional<QString>> _selectionReferenceBase64(bool suBianco = false);
  // The picture shrunk to at most 1024 px on its long side (on white with suBianco) as a
  // data URL; none when it cannot be encoded.
  static std::optional<QString> _downscaledImageBase64(const QImage& picture, bool suBianco);
  static std::optional<QString> _uiImageToBase64(const QImage& picture,
                                                 const QString& etichetta = QStringLiteral("cattura"));

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

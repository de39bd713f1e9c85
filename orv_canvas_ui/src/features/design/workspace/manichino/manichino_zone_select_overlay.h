#pragma once

// ManichinoZoneSelectOverlay: the select tool's layer over a mannequin zone. A touch picks
// the topmost image under it (or keeps dragging the selected one when it lands within 28 px
// of it), one finger moves it, two scale and turn it about its own centre; the selection
// shows its bounds with corner marks and a small delete button beside it. Works in the
// zone's page units, whatever scale the page is shown at: pointers are read, and the
// bounds and the button drawn, through the page scale. The selection itself lives in the
// zone's sheets.

#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/mannequin/manichino_zone_sheets.h"
#include "orv_design_core/src/model/image_element.h"

namespace orv::ui {

class ManichinoZoneSelectOverlay : public QWidget {
 public:
  static constexpr double kVicino = 28;
  static constexpr double kScalaMinima = 0.1;
  static constexpr double kScalaMassima = 8.0;
  static constexpr double kLatoMinimo = 24;
  static constexpr double kLatoMassimo = 4000;
  static constexpr int kTasto = 28;

  ManichinoZoneSelectOverlay(quint32 accento, ManichinoZoneSheets& sheets, std::function<void()> onChanged,
                             std::function<void()> onGestureStart, QWidget* parent = nullptr);

  // Widget pixels per page unit; one that is not finite and positive counts as 1.
  void setPageScale(double scale);
  double pageScale() const { return scala_; }
  // A point of this widget in page units.
  QPointF sullaPagina(QPointF punto) const { return punto / scala_; }

  // The gesture, in page units: the focal point at the start; then its movement since the last update,
  // the scale and the rotation (radians) since the start.
  void _onScaleStart(QPointF fuoco);
  void _onScaleUpdate(QPointF movimento, double scala, double rotazione);
  void _onScaleEnd();
  void _deleteSelected();
  // Within 28 px of the image's rectangle, measured in its own turned frame.
  static bool _hitNear(const ImageElement& image, QPointF punto);
  // Where the delete button's top-left corner goes for an image (its rotation aside).
  static QPointF angoloDelTasto(const ImageElement& image);
  QWidget* deleteButton() const { return tasto_; }
  ManichinoZoneSheets& sheets() const { return sheets_; }
  bool dragging() const { return dragging_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void aggiornaTasto();
  void cambiato();

  quint32 accento_;
  ManichinoZoneSheets& sheets_;
  std::function<void()> onChanged_;
  std::function<void()> onGestureStart_;
  std::optional<QPointF> startPosition_;
  std::optional<QSizeF> startSize_;
  double startRotation_ = 0;
  bool dragging_ = false;
  QPointF pan_;
  QWidget* tasto_ = nullptr;
  double scala_ = 1;
  // The pointer's last place during a mouse or touch drag; the touch span and angle at the
  // start of a two-finger gesture.
  QPointF ultimo_;
  int dita_ = 0;
  double ampiezzaIniziale_ = 0;
  double angoloIniziale_ = 0;
};

}  // namespace orv::ui

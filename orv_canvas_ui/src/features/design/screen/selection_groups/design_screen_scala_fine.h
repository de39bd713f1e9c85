#pragma once

// The fine adjustment ruler of the selection: slow finger turns and moves of the selected
// image or layers are told apart and the ruler shows the angle or the centre's position;
// a drag of the ruler or a typed value changes it as one history step.

#include <qcoro/qcorotask.h>

#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/selection/tipo_scala.h"

namespace orv::ui {

class ScalaGraduata;

// The selection's centre in millimetres on the sheet and its angle in degrees in [-180, 180).
struct PosaScala {
  QPointF centroMm;
  double gradi = 0;
};

// Degrees within [-180, 180).
double gradiDellaScala(double gradi);
// A typed value: "," as the decimal point, trimmed; none unless a finite number.
std::optional<double> numeroDellaScala(const QString& testo);

class DesignScreenScalaFine {
 public:
  static constexpr std::int64_t kDopoGestoMicros = 160'000;

  explicit DesignScreenScalaFine(DesignScreenState& state) : s_(state) {}

  std::optional<PosaScala> _scalaPosa() const;
  static double _scalaValoreDa(TipoScala tipo, const PosaScala& posa);
  // A resize handle of the image or of the layer frame is held.
  bool _scalaStaIngrandendo() const;
  // On every change of the image handles: fingers feed the detector; the decision waits
  // 160 ms after the last change.
  void _scalaOsserva();
  void _scalaDopoGesto();
  bool _scalaInizia();
  void _scalaMuovi(double valore);
  void _scalaChiudiGesto();
  QCoro::Task<void> _scalaScrivi();
  // The typed text applied as one ruler gesture; nothing for text that is not a number.
  void _scalaApplicaTesto(const QString& testo);
  // None unless a value is shown in the select tool on a selection with a pose.
  ScalaGraduata* _scalaSottoLaTela(QWidget* parent);
  bool _scalaVisibile() const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

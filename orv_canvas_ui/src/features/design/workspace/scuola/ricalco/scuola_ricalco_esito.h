#pragma once

// How a tracing is judged: its guides placed in the largest square of the sheet, then the
// share of the guides with ink near them (coverage) and of the ink near a guide
// (precision), joined into a vote of 0 to 100, a judgement and the hint that says which of
// the two to work on. Also the state of the exercise being traced.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco_conti.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

enum class GiudizioRicalco { ottimo, buono, daRifare };

struct EsitoRicalco {
  double copertura = 0;
  double precisione = 0;

  // 100 × the harmonic mean of the two shares, halves up; 0 when both are 0.
  int voto() const;
  // From 85 `ottimo`, under 65 `daRifare`, else `buono`.
  GiudizioRicalco giudizio() const;
};

// The hint for a result: the weaker share says whether to slow down or to finish the lines.
QString chiaveGiudizio(const EsitoRicalco& esito);

// Unit-square guides onto the largest centred square of a sheet of that size.
std::vector<TrattoPx> inPixel(const std::vector<std::vector<QPointF>>& guide, QSizeF taglia);

// The share of the points of `a` with a point of `b` within `tolleranza`; 0 when either has
// none.
double _quotaVicini(const std::vector<QPointF>& a, const std::vector<QPointF>& b, double tolleranza);

// The ink against the guides (both in pixels), with a tolerance of 3.4 % of the sheet's
// shortest side and at least 4 px; both resampled every 4 px first.
EsitoRicalco valutaRicalco(const std::vector<TrattoPx>& guide, const std::vector<TrattoPx>& tratti,
                           double lato);

// The exercise being traced: which step, its strokes in sheet pixels and its last result.
class _StatoRicalco : public ChangeNotifier {
 public:
  int indice() const { return indice_; }
  const std::vector<TrattoPx>& tratti() const { return tratti_; }
  const std::optional<EsitoRicalco>& esito() const { return esito_; }
  int puntiTotali() const;

  void inizia(QPointF punto);
  // Only 1.5 px or more from the last point of the last stroke; nothing without a stroke.
  void aggiungi(QPointF punto);
  void valuta(const std::vector<TrattoPx>& guide, double lato);
  void vai(int indice);
  void ricomincia() { vai(indice_); }

 private:
  int indice_ = 0;
  std::vector<TrattoPx> tratti_;
  std::optional<EsitoRicalco> esito_;
};

}  // namespace orv::ui

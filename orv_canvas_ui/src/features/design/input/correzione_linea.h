#pragma once

// Steadies the pen before its positions become samples: a two-stage low-pass smoothing
// (modes 0 and 2) or an ink point pulled on a string behind the pen (mode 1).

#include <QPointF>
#include <optional>
#include <vector>

namespace orv::ui {

// Tau of the smoothing, 0..45 ms.
double correzioneLineaTauMs(double amount);
// String length in canvas units: up to 60 screen pixels at the given view scale.
double correzioneLineaFilo(double amount, double scale);
// First-order lag of the pressure with a 30 ms time constant.
double pressioneLiscia(double previous, double next, double dtMs = 8.0);

class CorrezioneLinea {
 public:
  QPointF penna;
  QPointF primoStadio;
  QPointF punta;
  double filoOra = 0.0;

  void parti(QPointF point);
  QPointF avanza(QPointF pen, std::optional<double> dtMs, int mode, double amount, double scala = 1.0);
  // The points that finish the stroke at the lift point; restarts the correction there.
  std::vector<QPointF> arriva(QPointF lift, bool completaLinea, int mode, double amount, double passo = 1.0);
  double indietro() const;

  static double _tau(int mode, double amount);
  void _passo(QPointF target, double tau, double dtMs);
  void _tiraIlFilo(QPointF target, double length, double dtMs);
};

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/input/correzione_linea.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

constexpr double kDefaultStepMs = 8.0;

double length(QPointF v) {
  return std::hypot(v.x(), v.y());
}

double validStep(std::optional<double> dtMs) {
  return (dtMs && std::isfinite(*dtMs) && *dtMs > 0.0) ? *dtMs : kDefaultStepMs;
}

}  // namespace

double correzioneLineaTauMs(double amount) {
  if (!std::isfinite(amount)) return 0.0;
  const double v = std::clamp(amount / 0.95, 0.0, 1.0);
  return 45.0 * v * v * v;
}

double correzioneLineaFilo(double amount, double scale) {
  if (!std::isfinite(amount)) return 0.0;
  const double c = std::clamp(amount / 0.95, 0.0, 1.0);
  const double s = (std::isfinite(scale) && scale > 0.001) ? scale : 1.0;
  return c * 60.0 / s;
}

double pressioneLiscia(double previous, double next, double dtMs) {
  const double dt = (std::isfinite(dtMs) && dtMs > 0.0) ? dtMs : kDefaultStepMs;
  return previous + (next - previous) * (1.0 - std::exp(-dt / 30.0));
}

void CorrezioneLinea::parti(QPointF point) {
  penna = primoStadio = punta = point;
  filoOra = 0.0;
}

QPointF CorrezioneLinea::avanza(QPointF pen, std::optional<double> dtMs, int mode, double amount,
                                double scala) {
  const double dt = validStep(dtMs);
  if (mode == 1) {
    const double filo = correzioneLineaFilo(amount, scala);
    if (filo > 1e-9) {
      _tiraIlFilo(pen, filo, dt);
    } else {
      parti(pen);
    }
  } else {
    const double tau = _tau(mode, amount);
    if (tau > 1e-6) {
      _passo(pen, tau, dt);
    } else {
      parti(pen);
    }
  }
  return punta;
}

std::vector<QPointF> CorrezioneLinea::arriva(QPointF lift, bool completaLinea, int mode, double amount,
                                             double passo) {
  if (!completaLinea) {
    penna = lift;
    return {};
  }
  const double s = passo;
  double tol = 0.05 * s;
  QPointF last = punta;
  std::vector<QPointF> out;
  if (mode == 1) {
    const QPointF delta = lift - punta;
    const double dist = length(delta);
    const double n = (s > 0.0 && std::isfinite(dist)) ? std::floor(dist / s) : 0.0;
    const QPointF start = punta;
    for (int i = 1; i <= n && i < 4000; ++i) {
      const QPointF p = start + delta * (i * s / dist);
      if (length(p - lift) <= tol) break;
      out.push_back(p);
      last = p;
    }
  } else {
    const double tau = _tau(mode, amount);
    if (tau > 1e-6) {
      tol = std::max(tol, 0.001);
      for (int i = 0; i < 400; ++i) {
        _passo(lift, tau, tau / 4.0);
        if (length(punta - lift) <= tol) break;
        if (length(punta - last) >= s) {
          out.push_back(punta);
          last = punta;
        }
      }
    }
  }
  parti(lift);
  if (length(last - lift) > 1e-9) out.push_back(lift);
  return out;
}

double CorrezioneLinea::indietro() const {
  return length(penna - punta);
}

double CorrezioneLinea::_tau(int mode, double amount) {
  const double tau = correzioneLineaTauMs(amount);
  return mode == 2 ? tau * 2.5 : tau;
}

void CorrezioneLinea::_passo(QPointF target, double tau, double dtMs) {
  const double h = dtMs / tau;
  const double e = std::exp(-h);
  const QPointF x0 = penna;
  const QPointF delta = target - x0;
  const QPointF a = primoStadio - x0;
  const QPointF b = punta - x0;
  primoStadio = target - delta * ((1.0 - e) / h) + a * e;
  punta = target - delta * ((2.0 - 2.0 * e - e * h) / h) + (a * h + b) * e;
  penna = target;
}

void CorrezioneLinea::_tiraIlFilo(QPointF target, double filo, double dtMs) {
  if (length(target - penna) > 1e-9) {
    filoOra = filo;
  } else {
    filoOra *= std::exp(-dtMs / 70.0);
    if (filoOra < 0.01 * filo) filoOra = 0.0;
  }
  penna = target;
  const double d = length(target - punta);
  if (d > filoOra) punta = target - (target - punta) * (filoOra / d);
  primoStadio = punta;
}

}  // namespace orv::ui

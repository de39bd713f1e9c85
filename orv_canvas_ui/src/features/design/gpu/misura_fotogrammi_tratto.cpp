#include "orv_canvas_ui/src/features/design/gpu/misura_fotogrammi_tratto.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace orv::ui {

MisuraFotogrammiTratto::MisuraFotogrammiTratto(Frequenza frequenza) : frequenza_(std::move(frequenza)) {
  if (!frequenza_) frequenza_ = &MisuraFotogrammiTratto::_primoSchermo;
}

double MisuraFotogrammiTratto::_primoSchermo() {
  const auto screens = QGuiApplication::screens();
  return screens.isEmpty() ? 0 : screens.first()->refreshRate();
}

void MisuraFotogrammiTratto::fotogramma(std::int64_t micros) {
  if (!attiva_) return;
  if (ultimo_ && *ultimo_ < micros) intervalli_.push_back(double(micros - *ultimo_) / 1000);
  ultimo_ = micros;
}

void MisuraFotogrammiTratto::inizia() {
  attiva_ = true;
  ultimo_.reset();
  intervalli_.clear();
}

std::optional<EsitoFotogrammi> MisuraFotogrammiTratto::chiudi() {
  attiva_ = false;
  ultimo_.reset();
  if (intervalli_.empty()) return std::nullopt;
  std::vector<double> ordinati = intervalli_;
  intervalli_.clear();
  std::sort(ordinati.begin(), ordinati.end());
  const std::size_t n = ordinati.size();
  EsitoFotogrammi e;
  e.intervalli = static_cast<int>(n);
  e.medio_ms = std::accumulate(ordinati.begin(), ordinati.end(), 0.0) / double(n);
  e.p95_ms = ordinati[static_cast<std::size_t>(std::ceil(double(n - 1) * 0.95))];
  e.peggiore_ms = ordinati.back();
  e.hz = hzDelloSchermo(ordinati, frequenza_());
  e.lenti = static_cast<int>(
      std::count_if(ordinati.begin(), ordinati.end(), [&](double v) { return v > 1500 / e.hz; }));
  return e;
}

double hzDelloSchermo(const std::vector<double>& ordinati, double riportata) {
  const double base = riportata >= 60 ? riportata : 60;
  if (ordinati.empty()) return base;
  const double t = ordinati[static_cast<std::size_t>(std::round(double(ordinati.size() - 1) * 0.1))];
  if (!(t > 0)) return base;
  double scelta = 60;
  for (const double hz : {60.0, 75.0, 90.0, 120.0, 144.0})
    if (std::abs(1000 / t - hz) < std::abs(1000 / t - scelta)) scelta = hz;
  return scelta > base ? scelta : base;
}

}  // namespace orv::ui

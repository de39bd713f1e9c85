#include "orv_canvas_ui/src/features/design/selection/rilevatore_piano_campioni.h"

#include <cmath>

namespace orv::ui {
namespace {

constexpr std::int64_t kPausaMassimaMs = 500;
constexpr std::int64_t kTempoPerDecidereMs = 300;
constexpr double kGiroLentoGradiAlSecondo = 15;
constexpr double kSpostaLentoMmAlSecondo = 8;
constexpr double kFermo = 0.01;
constexpr double kTotaleMinimo = 0.5;

}  // namespace

void campione(RilevatorePiano& r, std::int64_t tempo, QPointF centro, double angolo) {
  const std::optional<std::int64_t> prima = r.ultimoTempo;
  const double angoloPrima = r.ultimoAngolo;
  const QPointF posizionePrima = r.ultimaPosizione;
  r.ultimoTempo = tempo;
  r.ultimoAngolo = angolo;
  r.ultimaPosizione = centro;
  if (!prima) return;
  const std::int64_t dt = tempo - *prima;
  if (dt <= 0 || dt > kPausaMassimaMs) return;
  double da = std::abs(angolo - angoloPrima);
  if (da > 180) da = 360 - da;
  const QPointF d = centro - posizionePrima;
  r.totaleAngolo += da;
  r.totaleX += std::abs(d.x());
  r.totaleY += std::abs(d.y());
  if (da > kFermo) {
    if (da / double(dt) * 1000 < kGiroLentoGradiAlSecondo) r.tempoGiro += dt;
  } else {
    const double moved = std::hypot(d.x(), d.y());
    if (moved > kFermo && moved / double(dt) * 1000 < kSpostaLentoMmAlSecondo) r.tempoSposta += dt;
  }
  if (r.tipo) return;
  if (r.tempoGiro >= kTempoPerDecidereMs) {
    r.tipo = TipoScala::giro;
  } else if (r.tempoSposta >= kTempoPerDecidereMs) {
    r.tipo = std::abs(d.y()) > std::abs(d.x()) ? TipoScala::spostaY : TipoScala::spostaX;
  }
}

void azzera(RilevatorePiano& r) {
  r.ultimoTempo.reset();
  r.tempoGiro = 0;
  r.tempoSposta = 0;
  r.tipo.reset();
  r.totaleAngolo = 0;
  r.totaleX = 0;
  r.totaleY = 0;
}

std::optional<TipoScala> tipoDaiTotali(const RilevatorePiano& r) {
  if (r.totaleAngolo >= kTotaleMinimo) return TipoScala::giro;
  if (r.totaleX >= kTotaleMinimo || r.totaleY >= kTotaleMinimo)
    return r.totaleX < r.totaleY ? TipoScala::spostaY : TipoScala::spostaX;
  return std::nullopt;
}

}  // namespace orv::ui

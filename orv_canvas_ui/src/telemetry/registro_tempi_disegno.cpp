#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"

#include <QHash>
#include <chrono>

namespace orv::ui {

namespace {

// Process-wide, as the host grants it once for the whole studio.
struct Registro {
  bool allowed = false;
  RegistroTempiDisegno::Figure figures;
  RegistroTempiDisegno::Uscita uscita;
  std::optional<MisuraDiTempi> aperta;
  // The last view fingerprint of the open view measurement.
  std::optional<double> ultimaVista;
  // Fallbacks by place: the count not yet reported and the time of the last report.
  QHash<int, int> ripieghi;
  QHash<int, std::int64_t> ripieghiConsegnati;
  std::function<std::int64_t()> orologio;
};

Registro& registro() {
  static Registro r;
  return r;
}

bool vistaAperta() {
  const auto& open = registro().aperta;
  return open && open->nome == QLatin1String(RegistroTempiFoglio::kVista);
}

}  // namespace

void RegistroTempiDisegno::concedi(bool allowed, Figure figures) {
  registro().allowed = allowed;
  registro().figures = std::move(figures);
}

bool RegistroTempiDisegno::concesso() {
  return registro().allowed;
}

std::optional<MisuraDiTempi>& RegistroTempiDisegno::aperta() {
  return registro().aperta;
}

void RegistroTempiDisegno::_chiudi() {
  std::optional<MisuraDiTempi> closed = std::exchange(registro().aperta, std::nullopt);
  if (closed && registro().uscita) registro().uscita(*closed);
}

void RegistroTempiDisegno::lascia() {
  registro().aperta.reset();
}

void RegistroTempiDisegno::setUscita(Uscita uscita) {
  registro().uscita = std::move(uscita);
}

void RegistroTempiFoglio::vistaInizia(int zoomX100) {
  Registro& r = registro();
  if (!r.allowed || r.aperta) return;
  r.aperta = MisuraDiTempi{QString::fromLatin1(kVista), Json{{"zoom_inizio_x100", zoomX100}, {"cambi", 0}}};
  r.ultimaVista.reset();
}

void RegistroTempiFoglio::vistaCambia(double fingerprint) {
  Registro& r = registro();
  if (!vistaAperta() || r.ultimaVista == fingerprint) return;
  r.ultimaVista = fingerprint;
  Json& cambi = r.aperta->valori["cambi"];
  cambi = cambi.get<int>() + 1;
}

void RegistroTempiFoglio::vistaFinisce(int zoomX100) {
  Registro& r = registro();
  if (!vistaAperta()) return;
  if (r.aperta->valori["cambi"].get<int>() == 0) {
    RegistroTempiDisegno::lascia();
    return;
  }
  r.aperta->valori["zoom_fine_x100"] = zoomX100;
  RegistroTempiDisegno::_chiudi();
}

void RegistroDelRipiego::segna(int posto) {
  Registro& r = registro();
  if (!r.allowed) return;
  const int volte = r.ripieghi.value(posto) + 1;
  const std::int64_t now = r.orologio ? r.orologio()
                                      : std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now().time_since_epoch())
                                            .count();
  const auto last = r.ripieghiConsegnati.constFind(posto);
  if (last != r.ripieghiConsegnati.constEnd() && now - *last < kIntervalloMicros) {
    r.ripieghi.insert(posto, volte);
    return;
  }
  r.ripieghi.remove(posto);
  r.ripieghiConsegnati.insert(posto, now);
  if (r.uscita)
    r.uscita(MisuraDiTempi{QStringLiteral("misura.ripiego"), Json{{"posto", posto}, {"volte", volte}}});
}

void RegistroDelRipiego::setOrologio(std::function<std::int64_t()> orologio) {
  registro().orologio = std::move(orologio);
}

void RegistroDelRipiego::azzera() {
  registro().ripieghi.clear();
  registro().ripieghiConsegnati.clear();
}

}  // namespace orv::ui

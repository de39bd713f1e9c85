#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "orv_canvas_ui/src/telemetry/design_remote_trace.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_chiavi.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace orv::ui {

namespace {

// The frames a measurement saw: the first and the last drawn while it was open, and the
// last drawn after it closed while it still listened.
struct Fotogrammi {
  std::optional<std::int64_t> primo;
  std::optional<std::int64_t> ultimo;
  std::optional<std::int64_t> ultimoDopo;
};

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
  // When the open move measurement's gesture was released.
  std::optional<std::int64_t> rilascioDa;
  // When the open measurement opened.
  std::int64_t apertaDa = 0;
  // The save that started while a measurement was open, and when.
  bool salvataggioAperto = false;
  std::int64_t salvataggioDa = 0;
  // The frames of the open measurement.
  Fotogrammi fotogrammi;
  // Pointer-sample arrival offsets of the open stroke, in microseconds.
  std::vector<std::int64_t> campioni;
  // The screen record goes once per process, at the first allowance.
  bool schermoRegistrato = false;
  // Closed measurements and their sheet figures until their delivery; each takes the
  // engine commands that follow it until another measurement opens.
  struct InAttesa {
    std::uint64_t id;
    MisuraDiTempi misura;
    std::optional<Json> foglio;
    std::shared_ptr<TimerHandle> consegna;
    Fotogrammi fotogrammi;
    bool ascolta = true;
  };
  std::vector<InAttesa> inAttesa;
  std::uint64_t prossimo = 1;
  TimerService* timers = nullptr;
};

// The frames of the studio's windows: each update of a window is one frame, numbered in
// order, timed from the start of its painting to the end of its flush. Listens only while
// a measurement is open or waits; the numbering goes on for the life of the process.
class AscoltoFotogrammi final : public QObject {
 public:
  static AscoltoFotogrammi& instance() {
    static auto* ascolto = new AscoltoFotogrammi;
    return *ascolto;
  }
  void ascolta(bool on) {
    if (on == installed_ || !qApp) return;
    installed_ = on;
    if (on) {
      qApp->installEventFilter(this);
    } else {
      qApp->removeEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Widgets repaint their window on an update request sent to the window or to its
    // top-level widget, as the platform has it.
    if (event->type() != QEvent::UpdateRequest || delivering_) return false;
    const bool window =
        watched->isWindowType() || (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow());
    if (!window) return false;
    const std::int64_t numero = ++numero_;
    RegistroTempiDisegno::fotogramma(numero);
    // The window paints now, inside the measuring, through its own filters as ever; the
    // delivery that brought the request here then stops.
    QElapsedTimer painting;
    painting.start();
    delivering_ = true;
    QCoreApplication::sendEvent(watched, event);
    delivering_ = false;
    RegistroTempiDisegno::tempiDelFotogramma(numero, 0, painting.nsecsElapsed() / 1000);
    return true;
  }

 private:
  bool installed_ = false;
  bool delivering_ = false;
  std::int64_t numero_ = 0;
};

Registro& registro() {
  static Registro r;
  return r;
}

std::int64_t adesso() {
  const Registro& r = registro();
  return r.orologio ? r.orologio()
                    : std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
}

TimerService& recorderTimers() {
  static QtTimerService qtTimers;
  return registro().timers ? *registro().timers : qtTimers;
}

void guarded(const char* label, const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& e) {
    logLine(u"[RegistroTempiDisegno] ", QString::fromLatin1(label) + QStringLiteral(" fallita: ") +
                                            QString::fromLatin1(typeid(e).name()));
  }
}

// The sheet's figures in the table's order, 0 for those the reader leaves out; none
// without a reader or an answer.
std::optional<Json> leggiFoglio() {
  std::optional<Json> figures;
  guarded("foglio", [&] {
    const RegistroTempiDisegno::Figure& reader = registro().figures;
    if (!reader) return;
    const Json answer = reader();
    if (!answer.is_object()) return;
    Json record = Json::object();
    for (const char* chiave : chiaviDi(QString::fromLatin1(kMisuraFoglio)))
      record[chiave] = answer.contains(chiave) && answer[chiave].is_number() ? answer[chiave] : Json(0);
    record["memoria_app_mb"] = std::llround(RegistroTempiFoglio::memoriaDellApp());
    figures = std::move(record);
  });
  return figures;
}

void consegnaInAttesa(std::uint64_t id) {
  Registro& r = registro();
  const auto found = std::find_if(r.inAttesa.begin(), r.inAttesa.end(),
                                  [id](const Registro::InAttesa& m) { return m.id == id; });
  if (found == r.inAttesa.end()) return;
  Registro::InAttesa waiting = std::move(*found);
  r.inAttesa.erase(found);
  if (r.inAttesa.empty() && !r.aperta) AscoltoFotogrammi::instance().ascolta(false);
  if (waiting.foglio)
    RegistroTempiDisegno::_consegna(QString::fromLatin1(kMisuraFoglio), std::move(*waiting.foglio));
  RegistroTempiDisegno::_consegna(waiting.misura.nome, std::move(*waiting.misura.valori));
}

bool apertaDi(const char* tipo) {
  const auto& open = registro().aperta;
  return open && open->nome == QLatin1String(tipo);
}

bool vistaAperta() {
  return apertaDi(RegistroTempiFoglio::kVista);
}

void somma(Json& valori, const char* chiave, const Json& quanto) {
  Json& v = valori[chiave];
  if ((v.is_null() || v.is_number_integer()) && quanto.is_number_integer())
    v = (v.is_null() ? 0 : v.get<std::int64_t>()) + quanto.get<std::int64_t>();
  else
    v = (v.is_number() ? v.get<double>() : 0.0) + quanto.get<double>();
}

void massimo(Json& valori, const char* chiave, double valore) {
  Json& v = valori[chiave];
  if (!v.is_number() || v.get<double>() < valore) v = valore;
}

// Forgets the open measurement, stops every waiting one listening and, with the allowance,
// opens one of this kind with each of its keys at 0; the values to fill, or none.
Json* apriConLeChiavi(const char* tipo) {
  Registro& r = registro();
  RegistroTempiDisegno::lascia();
  for (Registro::InAttesa& waiting : r.inAttesa) waiting.ascolta = false;
  if (!r.allowed) return nullptr;
  r.apertaDa = adesso();
  MisuraDiTempi m;
  m.nome = QString::fromLatin1(tipo);
  for (const char* chiave : chiaviDi(m.nome)) (*m.valori)[chiave] = 0;
  r.aperta = std::move(m);
  guarded("ascolto", [] { AscoltoFotogrammi::instance().ascolta(true); });
  return &*r.aperta->valori;
}

// How much later than the stroke's best sample each pointer sample arrived: the mean, the
// 95th percentile and the worst, in milliseconds; nothing without samples.
void ritardiDeiCampioni(Json& v, std::vector<std::int64_t> campioni) {
  if (campioni.empty()) return;
  const std::int64_t best = *std::min_element(campioni.begin(), campioni.end());
  for (std::int64_t& c : campioni) c -= best;
  std::sort(campioni.begin(), campioni.end());
  double sum = 0;
  for (const std::int64_t c : campioni) sum += double(c);
  const auto count = campioni.size();
  v["ritardo_extra_medio_ms"] = msDaMicro(std::llround(sum / double(count)));
  v["ritardo_extra_p95_ms"] = msDaMicro(campioni[std::size_t(std::llround(double(count - 1) * 0.95))]);
  v["ritardo_extra_peggiore_ms"] = msDaMicro(campioni.back());
}

// The first display and the first window: the display's pixel ratio rounded (its refresh
// rate is not asked), the window's size in device pixels and its pixel ratio times 100.
Json recordDelloSchermo() {
  Json v = Json::object();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
  const QWindow* window = windows.isEmpty() ? nullptr : windows.first();
  const double ratio = window ? window->devicePixelRatio() : screen ? screen->devicePixelRatio() : 1.0;
  const QSize size = window ? window->size() : screen ? screen->size() : QSize();
  v["schermo_hz"] = screen ? std::llround(screen->devicePixelRatio()) : 0;
  v["schermo_w"] = std::llround(size.width() * ratio);
  v["schermo_h"] = std::llround(size.height() * ratio);
  v["dpr_x100"] = std::llround(ratio * 100);
  return v;
}

void versoLUscita(const QString& kind, const Json& record) {
  const RegistroTempiDisegno::Uscita& out = registro().uscita;
  if (out) {
    out(MisuraDiTempi{kind, record});
  } else {
    DesignRemoteTrace::enqueueNumeri(kind, record);
  }
}

}  // namespace

void RegistroTempiDisegno::trattoInizia(bool gomma) {
  if (Json* v = apriConLeChiavi(kMisuraTratto)) (*v)["gomma"] = gomma ? 1 : 0;
}

void RegistroTempiDisegno::spostamentoInizia(int immagini, std::int64_t inizioMicros, bool intero,
                                             int maniglia, int tratti) {
  Json* v = apriConLeChiavi(kMisuraSpostamento);
  if (!v) return;
  (*v)["intero"] = intero ? 1 : 0;
  (*v)["maniglia"] = maniglia;
  (*v)["tratti"] = tratti;
  (*v)["immagini"] = immagini;
  (*v)["inizio_ms"] = msDaMicro(inizioMicros);
}

void RegistroTempiDisegno::spostamentoMossa(std::int64_t micros) {
  std::optional<MisuraDiTempi>& open = registro().aperta;
  if (!open || !apertaDi(kMisuraSpostamento)) return;
  Json& v = *open->valori;
  const double ms = msDaMicro(micros);
  somma(v, "mosse", 1);
  somma(v, "mosse_ms", ms);
  massimo(v, "mossa_peggiore_ms", ms);
}

void RegistroTempiDisegno::spostamentoRilasciato() {
  Registro& r = registro();
  if (apertaDi(kMisuraSpostamento) && !r.rilascioDa) r.rilascioDa = adesso();
}

void RegistroTempiDisegno::spostamentoFinisce() {
  Registro& r = registro();
  if (!apertaDi(kMisuraSpostamento) || !r.rilascioDa) return;
  Json& v = *r.aperta->valori;
  v["rilascio_ms"] = msDaMicro(adesso() - *std::exchange(r.rilascioDa, std::nullopt));
  const bool mosso = v.value("mosse", 0) != 0;
  if (!mosso && v.value("maniglia", 0) != 2) {
    lascia();
  } else {
    _chiudi();
  }
}

void RegistroTempiDisegno::comando(const std::string& metodo, std::int64_t micros, int campioni) {
  Registro& r = registro();
  std::optional<MisuraDiTempi>& open = r.aperta;
  const double ms = msDaMicro(micros);
  if (!open) {
    // The commands that follow a gesture (the bake, the replays) count in the one that
    // closed last while it listens.
    if (r.inAttesa.empty() || !r.inAttesa.back().ascolta) return;
    Json& after = *r.inAttesa.back().misura.valori;
    somma(after, "dopo_comandi_ms", ms);
    massimo(after, "dopo_comando_peggiore_ms", ms);
    if (metodo == "strokeReplayBatch") {
      somma(after, "dopo_ridisegni", 1);
      somma(after, "dopo_ridisegno_ms", ms);
    }
    return;
  }
  Json& v = *open->valori;
  if (apertaDi(kMisuraImmagine) || apertaDi(RegistroTempiFoglio::kVista)) {
    somma(v, "comandi", 1);
    somma(v, "comandi_ms", ms);
    massimo(v, "comando_peggiore_ms", ms);
  }
  if (metodo == "appendPointerSamples" && apertaDi(kMisuraTratto)) {
    somma(v, "lotti", 1);
    somma(v, "campioni", campioni);
    somma(v, "lotti_ms", ms);
    massimo(v, "lotto_peggiore_ms", ms);
  } else if (metodo == "present") {
    massimo(v, "mostra_peggiore_ms", ms);
  } else if (apertaDi("misura.spostamento")) {
    if (metodo == "setContentTransform") {
      somma(v, "pose", 1);
      massimo(v, "posa_peggiore_ms", ms);
    } else if (metodo == "bakeContentTransform") {
      somma(v, "cotture_ms", ms);
    } else if (metodo == "strokeReplayBatch") {
      somma(v, "ridisegni", 1);
      somma(v, "ridisegno_ms", ms);
    }
  }
}

void RegistroTempiDisegno::trattoFinisce(std::optional<double> hz, std::optional<int> lenti,
                                         std::optional<double> medioMs, std::optional<double> p95Ms,
                                         std::optional<double> peggioreMs) {
  if (!apertaDi(kMisuraTratto)) return;
  Json& v = *registro().aperta->valori;
  const auto inMs = [](std::optional<double> x) {
    return x ? msDaMicro(std::int64_t(std::llround(*x * 1000))) : 0.0;
  };
  v["cadenza_medio_ms"] = inMs(medioMs);
  v["cadenza_p95_ms"] = inMs(p95Ms);
  v["cadenza_peggiore_ms"] = inMs(peggioreMs);
  v["cadenza_lenti"] = lenti.value_or(0);
  v["hz"] = hz ? std::llround(*hz) : 0;
  ritardiDeiCampioni(v, std::exchange(registro().campioni, {}));
  _chiudi();
}

void RegistroTempiDisegno::concedi(bool allowed, Figure figures) {
  Registro& r = registro();
  r.allowed = allowed;
  r.figures = std::move(figures);
  if (!allowed || r.schermoRegistrato) return;
  r.schermoRegistrato = true;
  // As it is: the screen's figures are whole numbers already.
  guarded("schermo", [] { versoLUscita(QStringLiteral("misura.accesa"), recordDelloSchermo()); });
}

void RegistroTempiDisegno::_schermoDaRegistrare() {
  registro().schermoRegistrato = false;
}

bool RegistroTempiDisegno::concesso() {
  return registro().allowed;
}

std::optional<MisuraDiTempi>& RegistroTempiDisegno::aperta() {
  return registro().aperta;
}

void RegistroTempiDisegno::_chiudi() {
  Registro& r = registro();
  std::optional<MisuraDiTempi> closed = std::exchange(r.aperta, std::nullopt);
  if (!closed) return;
  r.salvataggioAperto = false;
  (*closed->valori)["durata_ms"] = msDaMicro(adesso() - r.apertaDa);
  (*closed->valori)["tela_w"] = telaW;
  (*closed->valori)["tela_h"] = telaH;
  const std::uint64_t id = r.prossimo++;
  r.inAttesa.push_back({id, std::move(*closed), leggiFoglio(), std::make_shared<TimerHandle>(),
                        std::exchange(r.fotogrammi, {})});
  if (attesaMs <= 0) {
    consegnaInAttesa(id);
    return;
  }
  *r.inAttesa.back().consegna =
      recorderTimers().oneShot(std::int64_t(attesaMs) * 1000, [id] { consegnaInAttesa(id); });
}

int RegistroTempiDisegno::_inAttesa() {
  return static_cast<int>(registro().inAttesa.size());
}

void RegistroTempiDisegno::_consegna(const QString& kind, Json record) {
  guarded("consegna", [&] {
    for (auto& [key, value] : record.items()) {
      // Rounded once to hundredths: rounding to thousandths first would carry 1.23456 to 1.24.
      if (value.is_number_float()) value = std::round(value.get<double>() * 100) / 100;
    }
    versoLUscita(kind, record);
  });
}

void RegistroTempiDisegno::salvataggio(bool starting) {
  Registro& r = registro();
  if (starting) {
    if (!r.aperta) return;
    somma(*r.aperta->valori, "salvataggi", 1);
    r.salvataggioAperto = true;
    r.salvataggioDa = adesso();
    return;
  }
  if (r.aperta && r.salvataggioAperto)
    massimo(*r.aperta->valori, "salvataggio_ms", msDaMicro(adesso() - r.salvataggioDa));
  r.salvataggioAperto = false;
}

void RegistroTempiDisegno::lascia() {
  Registro& r = registro();
  r.aperta.reset();
  r.rilascioDa.reset();
  r.salvataggioAperto = false;
  r.campioni.clear();
  r.fotogrammi = {};
  if (r.inAttesa.empty()) AscoltoFotogrammi::instance().ascolta(false);
}

void RegistroTempiDisegno::fotogramma(std::int64_t numero) {
  Registro& r = registro();
  if (numero < 0) return;
  if (r.aperta) {
    if (!r.fotogrammi.primo) r.fotogrammi.primo = numero;
    r.fotogrammi.ultimo = numero;
  } else if (!r.inAttesa.empty() && r.inAttesa.back().ascolta) {
    r.inAttesa.back().fotogrammi.ultimoDopo = numero;
  }
}

void RegistroTempiDisegno::tempiDelFotogramma(std::int64_t numero, std::int64_t costruzioneMicros,
                                              std::int64_t disegnoMicros) {
  Registro& r = registro();
  const double costruzione = msDaMicro(costruzioneMicros);
  const double disegno = msDaMicro(disegnoMicros);
  const double insieme = double(costruzioneMicros + disegnoMicros) / 1000.0;
  const auto conta = [&](Json& v, const Fotogrammi& f) {
    if (!f.primo || !f.ultimo || *f.primo > numero) return;
    if (numero <= *f.ultimo) {
      somma(v, "fotogrammi", 1);
      massimo(v, "costruzione_peggiore_ms", costruzione);
      massimo(v, "disegno_peggiore_ms", disegno);
      if (insieme > 1000.0 / 120) somma(v, "fotogrammi_oltre_8ms", 1);
      if (insieme > 1000.0 / 60) somma(v, "fotogrammi_oltre_16ms", 1);
    } else if (f.ultimoDopo && numero <= *f.ultimoDopo) {
      somma(v, "dopo_fotogrammi", 1);
      massimo(v, "dopo_costruzione_peggiore_ms", costruzione);
      massimo(v, "dopo_disegno_peggiore_ms", disegno);
    }
  };
  for (Registro::InAttesa& waiting : r.inAttesa) conta(*waiting.misura.valori, waiting.fotogrammi);
  if (r.aperta) conta(*r.aperta->valori, r.fotogrammi);
}

void RegistroTempiDisegno::setTimers(TimerService* service) {
  registro().timers = service;
}

void RegistroTempiDisegno::setUscita(Uscita uscita) {
  registro().uscita = std::move(uscita);
}

void RegistroTempiFoglio::vistaInizia(int zoomX100) {
  Registro& r = registro();
  if (!r.allowed || r.aperta) return;
  if (Json* v = apriConLeChiavi(kVista)) (*v)["zoom_inizio_x100"] = zoomX100;
  r.ultimaVista.reset();
}

void RegistroTempiFoglio::vistaCambia(double fingerprint) {
  Registro& r = registro();
  if (!vistaAperta() || r.ultimaVista == fingerprint) return;
  r.ultimaVista = fingerprint;
  Json& cambi = (*r.aperta->valori)["cambi"];
  cambi = cambi.get<int>() + 1;
}

void RegistroTempiFoglio::vistaFinisce(int zoomX100) {
  Registro& r = registro();
  if (!vistaAperta()) return;
  if ((*r.aperta->valori)["cambi"].get<int>() == 0) {
    RegistroTempiDisegno::lascia();
    return;
  }
  (*r.aperta->valori)["zoom_fine_x100"] = zoomX100;
  RegistroTempiDisegno::_chiudi();
}

void RegistroTempiFoglio::campione(std::int64_t timestampMicros) {
  Registro& r = registro();
  if (apertaDi(kMisuraTratto)) r.campioni.push_back(adesso() - timestampMicros);
}

void RegistroTempiFoglio::immagineInizia(std::int64_t fileBytes, std::int64_t letturaMicros) {
  Registro& r = registro();
  if (!r.allowed || r.aperta) return;
  Json* v = apriConLeChiavi(kMisuraImmagine);
  if (!v) return;
  (*v)["byte_kb"] = std::llround(double(fileBytes) / 1024.0);
  (*v)["lettura_ms"] = msDaMicro(letturaMicros);
}

void RegistroTempiFoglio::immagineDecodificata(std::int64_t decodificaMicros, int altezza, int larghezza) {
  if (!apertaDi(kMisuraImmagine)) return;
  Json& v = *registro().aperta->valori;
  v["decodifica_ms"] = msDaMicro(decodificaMicros);
  v["larghezza"] = larghezza;
  v["altezza"] = altezza;
}

void RegistroTempiFoglio::immagineFinisce(bool livelloNuovo, std::int64_t posaMicros) {
  if (!apertaDi(kMisuraImmagine)) return;
  Json& v = *registro().aperta->valori;
  v["posa_ms"] = msDaMicro(posaMicros);
  v["livello_nuovo"] = livelloNuovo ? 1 : 0;
  RegistroTempiDisegno::_chiudi();
}

void RegistroTempiFoglio::immagineLascia() {
  if (apertaDi(kMisuraImmagine)) RegistroTempiDisegno::lascia();
}

void RegistroTempiFoglio::memoria(int gradini, std::int64_t durataMicros, bool pressioneDelSistema,
                                  bool sottoIlBersaglio, double liberatiMb, double motoreMb) {
  Registro& r = registro();
  if (!r.allowed) return;
  Json v = Json::object();
  v["pressione_del_sistema"] = pressioneDelSistema ? 1 : 0;
  v["gradini"] = gradini;
  v["liberati_mb"] = std::isfinite(liberatiMb) ? std::llround(liberatiMb) : 0;
  v["sotto_il_bersaglio"] = sottoIlBersaglio ? 1 : 0;
  v["durata_ms"] = msDaMicro(durataMicros);
  v["a_gesto_aperto"] = r.aperta ? 1 : 0;
  v["memoria_app_mb"] = std::llround(memoriaDellApp());
  v["motore_mb"] = motoreMb;
  RegistroTempiDisegno::_consegna(QString::fromLatin1(kMemoria), std::move(v));
}

double RegistroTempiFoglio::memoriaDellApp() {
#ifdef Q_OS_LINUX
  // The second figure is the resident set, in pages.
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> figures = statm.readAll().simplified().split(' ');
  bool ok = false;
  const double pages = figures.size() > 1 ? figures[1].toDouble(&ok) : 0;
  const long pageBytes = sysconf(_SC_PAGESIZE);
  if (!ok || pageBytes <= 0) return 0;
  return pages * double(pageBytes) / 1048576.0;
#else
  return 0;
#endif
}

void RegistroDelRipiego::segna(int posto) {
  Registro& r = registro();
  if (!r.allowed) return;
  const int volte = r.ripieghi.value(posto) + 1;
  const std::int64_t now = adesso();
  const auto last = r.ripieghiConsegnati.constFind(posto);
  if (last != r.ripieghiConsegnati.constEnd() && now - *last < kIntervalloMicros) {
    r.ripieghi.insert(posto, volte);
    return;
  }
  r.ripieghi.remove(posto);
  r.ripieghiConsegnati.insert(posto, now);
  RegistroTempiDisegno::_consegna(QStringLiteral("misura.ripiego"), Json{{"posto", posto}, {"volte", volte}});
}

void RegistroDelRipiego::setOrologio(std::function<std::int64_t()> orologio) {
  registro().orologio = std::move(orologio);
}

void RegistroDelRipiego::azzera() {
  registro().ripieghi.clear();
  registro().ripieghiConsegnati.clear();
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_3d.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_gesti_3d.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_design_core/src/corpo/luce_maglia.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

_Filo _Filo::dallaPelle(const ProiezioneMaglia& proiezione, const LineaSulCorpo& linea, std::uint32_t colore,
                        double larghezza) {
  _Filo filo;
  filo.colore = colore;
  filo.larghezza = larghezza;
  filo.tratteggiato = linea.tratteggiata;
  filo.freccia = linea.freccia;
  for (const int v : linea.vertici) {
    const auto i = std::size_t(v);
    if (v < 0 || 2 * i + 1 >= proiezione.punti.size() || i >= proiezione.profondita.size()) continue;
    filo.punti.emplace_back(proiezione.punti[2 * i], proiezione.punti[2 * i + 1]);
    filo.profondita.push_back(proiezione.profondita[i]);
    filo.vertici.push_back(v);
  }
  return filo;
}

std::optional<_Filo> _Filo::libero(const TrattoSulCorpo& tratto, const PuntoAVideo& proietta,
                                   std::uint32_t colore, double scala) {
  _Filo filo;
  filo.daTratto = true;
  filo.colore = colore;
  filo.larghezza = tratto.larghezza * scala;
  const std::size_t n = tratto.punti.size() / 3;
  for (std::size_t i = 0; i < n; ++i) {
    const auto p = proietta(tratto.punti[3 * i], tratto.punti[3 * i + 1], tratto.punti[3 * i + 2]);
    if (!p) return std::nullopt;
    filo.punti.push_back(p->first);
    filo.profondita.push_back(p->second);
    filo.vertici.push_back(i < tratto.vertici.size() ? tratto.vertici[i] : 0);
  }
  return filo;
}

std::vector<_Striscia> _strisceDeiFili(const ProiezioneMaglia& proiezione, const std::vector<_Filo>& fili) {
  std::vector<_Striscia> strisce;
  if (fili.empty()) return strisce;
  const std::vector<std::int32_t>& triangoli = proiezione.triangoli;
  const std::vector<float>& profondita = proiezione.profondita;
  std::vector<bool> visibile(profondita.size(), false);
  std::vector<double> fondi;
  fondi.reserve(triangoli.size() / 3);
  for (std::size_t k = 0; k + 2 < triangoli.size(); k += 3) {
    double somma = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const auto v = std::size_t(triangoli[k + c]);
      if (v < visibile.size()) {
        visibile[v] = true;
        somma += profondita[v];
      }
    }
    fondi.push_back(somma / 3);
  }
  const double tolleranza = proiezione.scala * proiezione.lato * 0.008;
  const auto vede = [&](int v) {
    return v >= 0 && std::size_t(v) < visibile.size() && visibile[std::size_t(v)];
  };
  for (const _Filo& filo : fili) {
    const double w = filo.larghezza;
    const double trattino = filo.tratteggiato ? 4 * w : std::numeric_limits<double>::infinity();
    bool disegna = true;
    double resta = trattino;
    const std::size_t n = std::min({filo.punti.size(), filo.profondita.size(), filo.vertici.size()});
    for (std::size_t j = 0; j + 1 < n; ++j) {
      if (!filo.daTratto && !(vede(filo.vertici[j]) && vede(filo.vertici[j + 1]))) continue;
      const QPointF a = filo.punti[j];
      const QPointF b = filo.punti[j + 1];
      const double lungo = std::hypot(b.x() - a.x(), b.y() - a.y());
      if (lungo < 1e-4) continue;
      const QPointF u = (b - a) / lungo;
      const QPointF h = QPointF(-u.y(), u.x()) * (w / 2);
      const double chiave = std::max(filo.profondita[j], filo.profondita[j + 1]) + tolleranza;
      const int dopo = int(std::lower_bound(fondi.begin(), fondi.end(), chiave) - fondi.begin()) - 1;
      const int vj = filo.vertici[j];
      const int vk = filo.vertici[j + 1];
      for (double d = 0; d < lungo;) {
        const double e = std::min(resta, lungo - d);
        const double g = d + e;
        if (disegna) {
          const QPointF p = a + u * d;
          const QPointF q = a + u * g;
          strisce.push_back({{p + h, p - h, q + h}, {vj, vj, vk}, dopo, filo.colore});
          strisce.push_back({{p - h, q - h, q + h}, {vj, vk, vk}, dopo, filo.colore});
        }
        resta -= e;
        if (resta <= 1e-6) {
          disegna = !disegna;
          resta = disegna ? 4 * w : 2.5 * w;
        }
        d = g;
      }
      if (j + 2 == n && filo.freccia) {
        const QPointF n2 = QPointF(-u.y(), u.x()) * (2.2 * w);
        strisce.push_back(
            {{b + u * (2.5 * w), b - u * w + n2, b - u * w - n2}, {vk, vk, vk}, dopo, filo.colore});
      }
    }
  }
  std::stable_sort(strisce.begin(), strisce.end(),
                   [](const _Striscia& x, const _Striscia& y) { return x.dopo < y.dopo; });
  return strisce;
}

std::optional<std::pair<QPointF, double>> puntoAVideo(const MagliaGlb& maglia, QSizeF misura,
                                                      const CameraMaglia& camera, double x, double y,
                                                      double z) {
  const std::optional<QPointF> p = proiettaPunto(camera, misura, maglia, x, y, z);
  const ScatolaMaglia& box = maglia.scatola();
  if (!p || !(box.lato >= 1e-9)) return std::nullopt;
  const double k = 0.9 * std::min(misura.width(), misura.height()) * camera.zoom / box.lato;
  const double dx = (x - box.centroX) * k, dy = (y - box.centroY) * k, dz = (z - box.centroZ) * k;
  const double profondita = dy * std::sin(camera.pitch) +
                            (-dx * std::sin(camera.yaw) + dz * std::cos(camera.yaw)) * std::cos(camera.pitch);
  return std::pair{*p, profondita};
}

std::pair<double, QPointF> daVicino(const MagliaGlb& maglia, QSizeF misura, const CameraMaglia& camera,
                                    const ProiezioneMaglia& proiezione,
                                    const std::optional<PrimoPiano>& primoPiano) {
  const QPointF centro(misura.width() / 2, misura.height() / 2);
  if (!primoPiano || !(primoPiano->ampiezza > 0)) return {1, centro};
  const auto& [x, y, z] = primoPiano->punto;
  const std::optional<QPointF> f = proiettaPunto(camera, misura, maglia, x, y, z);
  if (!f) return {1, centro};
  const double corto = std::min(misura.width(), misura.height());
  const double zoom = std::max(1.0, 0.9 * corto / (primoPiano->ampiezza * proiezione.scala));
  return {std::isfinite(zoom) ? zoom : 1.0, *f};
}

std::uint32_t tintaDi(int vertice, const std::vector<std::int8_t>& zone,
                      const std::vector<std::uint8_t>* maschera, const TinteZone& tinte,
                      const TinteZone& semplici, double luce) {
  const int z = vertice >= 0 && std::size_t(vertice) < zone.size() ? zone[std::size_t(vertice)] : -1;
  const bool sulBraccio =
      !maschera || (std::size_t(vertice) < maschera->size() && (*maschera)[std::size_t(vertice)] != 0);
  TintaZona tinta{0xFFFFFFFF, 0};
  if (z >= 0 && z < kZoneCorpo) tinta = sulBraccio ? tinte[std::size_t(z)] : semplici[std::size_t(z)];
  const double w = std::clamp(tinta.second, 0.0, 1.0);
  if (!(w > 0)) return grigioDellaLuce(luce);
  const double l = std::clamp(luce, 0.0, 1.0);
  const auto canale = [&](int spostamento) {
    const double c = ((tinta.first >> spostamento) & 0xFF) / 255.0;
    return std::uint32_t(std::clamp<long>(std::lround((c * w + (1 - w)) * l * 255), 0, 255)) << spostamento;
  };
  return 0xFF000000u | canale(16) | canale(8) | canale(0);
}

namespace {

// Whether a projection of the mesh makes a triangle list: three indices, texture
// coordinates, a view position for every vertex.
bool listaPossibile(const MagliaGlb& maglia, const ProiezioneMaglia& proiezione) {
  return proiezione.triangoli.size() >= 3 && maglia.haTessitura() &&
         proiezione.punti.size() / 2 == maglia.vertexCount();
}

}  // namespace

std::optional<CanvasVertices> verticiConZone(std::uint32_t colore, const std::vector<LineaSulCorpo>& linee,
                                             const MagliaGlb& maglia, QSize immagine,
                                             const ProiezioneMaglia& proiezione, const PuntoAVideo& proietta,
                                             double larghezzaLinea, const std::vector<std::uint8_t>* maschera,
                                             const TinteZone& tinte, const TinteZone& semplici,
                                             const std::vector<TrattoSulCorpo>& tratti,
                                             const std::vector<std::int8_t>& zone) {
  if (!listaPossibile(maglia, proiezione)) return std::nullopt;
  const std::vector<float> luce = luceDeiVertici(proiezione, *maglia.gemelli());
  const std::uint32_t opaco = colore | 0xFF000000u;
  std::vector<_Filo> fili;
  fili.reserve(linee.size() + tratti.size());
  for (const LineaSulCorpo& linea : linee)
    fili.push_back(_Filo::dallaPelle(proiezione, linea, opaco, larghezzaLinea));
  for (const TrattoSulCorpo& tratto : tratti) {
    const std::uint32_t c = (tratto.cucitura ? colore : TrattoSulCorpo::kViola) | 0xFF000000u;
    if (std::optional<_Filo> filo = _Filo::libero(tratto, proietta, c, proiezione.scala))
      fili.push_back(*filo);
  }
  const std::vector<_Striscia> strisce = _strisceDeiFili(proiezione, fili);
  const std::vector<float>& uv = *maglia.uvs;
  const auto tessitura = [&](int v) {
    const auto k = std::size_t(std::max(v, 0));
    if (2 * k + 1 >= uv.size()) return QPointF();
    return QPointF(double(uv[2 * k]) * immagine.width(), double(uv[2 * k + 1]) * immagine.height());
  };
  const std::size_t m = proiezione.triangoli.size() / 3 * 3;
  CanvasVertices vertici;
  vertici.positions.reserve(m + 3 * strisce.size());
  vertici.texCoords.reserve(m + 3 * strisce.size());
  vertici.colors.reserve(m + 3 * strisce.size());
  std::size_t prossima = 0;
  const auto striscia = [&](const _Striscia& s) {
    for (int c = 0; c < 3; ++c) {
      vertici.positions.push_back(s.punti[std::size_t(c)]);
      vertici.texCoords.push_back(tessitura(s.vertici[std::size_t(c)]));
      vertici.colors.push_back(s.colore);
    }
  };
  while (prossima < strisce.size() && strisce[prossima].dopo < 0) striscia(strisce[prossima++]);
  for (std::size_t i = 0; i < m; ++i) {
    const auto v = std::size_t(proiezione.triangoli[i]);
    vertici.positions.emplace_back(proiezione.punti[2 * v], proiezione.punti[2 * v + 1]);
    vertici.texCoords.push_back(tessitura(int(v)));
    vertici.colors.push_back(tintaDi(int(v), zone, maschera, tinte, semplici, luce[v]));
    if (i % 3 == 2) {
      const int k = int(i / 3);
      while (prossima < strisce.size() && strisce[prossima].dopo <= k) striscia(strisce[prossima++]);
    }
  }
  while (prossima < strisce.size()) striscia(strisce[prossima++]);
  return vertici;
}

std::pair<TinteZone, TinteZone> tabelleDelleTinte(std::optional<ZonaCorpo> scelta, std::uint32_t colore,
                                                  const TintaDellaLezione& tinta) {
  TinteZone tinte{}, semplici{};
  for (int z = 0; z < kZoneCorpo; ++z) {
    const ZonaCorpo zona = ZonaCorpo(z);
    const bool scelto = scelta == zona;
    const std::optional<TintaZona> lezione = tinta ? tinta(zona) : std::nullopt;
    tinte[std::size_t(z)] = scelto ? TintaZona{colore, 1} : lezione ? *lezione : TintaZona{colore, 0};
    semplici[std::size_t(z)] = TintaZona{colore, scelto ? 1.0 : 0.0};
  }
  return {tinte, semplici};
}

namespace {

// A clear picture of `misura` at `rapporto` pixels a unit, at least one pixel each way.
QImage immagineChiara(QSize misura, qreal rapporto) {
  const QSize pixel(int(std::ceil(misura.width() * rapporto)), int(std::ceil(misura.height() * rapporto)));
  QImage immagine(pixel.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  immagine.fill(Qt::transparent);
  return immagine;
}

}  // namespace

const QImage& CorpoInCache::per(ChiaveDelCorpo chiave, const std::function<void(Canvas&)>& dipingi) {
  if (chiave_ && *chiave_ == chiave) return immagine_;
  QImage immagine = immagineChiara(chiave.misura, chiave.rapporto);
  {
    QPainterCanvas canvas(immagine);
    if (chiave.rapporto != 1) canvas.scale(chiave.rapporto, chiave.rapporto);
    dipingi(canvas);
  }
  immagine_ = std::move(immagine);
  chiave_ = std::move(chiave);
  ++dipinti_;
  return immagine_;
}

std::optional<ChiaveDelCorpo> CorpoScuola3DPainter::chiave(QSize misura) const {
  if (!d_.vista || !d_.zone) return std::nullopt;
  MagliaInterna& vista = *d_.vista;
  ChiaveDelCorpo k;
  k.maglia = vista.magliaMostrata();
  k.piano = vista.piano();
  k.pelle = vista.pelleMostrata().cacheKey();
  k.zone = d_.zone;
  k.scelta = d_.scelta;
  k.colore = d_.colore;
  k.linee = d_.linee;
  k.maschera = d_.maschera;
  if (d_.tratti) k.tratti = *d_.tratti;
  k.primoPiano = d_.primoPiano;
  k.camera = d_.camera;
  k.misura = misura;
  return k;
}

void CorpoScuola3DPainter::paint(Canvas& canvas, QSizeF misura) const {
  paintCorpo(canvas, misura);
  paintSopra(canvas, misura);
}

void CorpoScuola3DPainter::paintSopra(Canvas& canvas, QSizeF misura) const {
  if (!d_.vista || !d_.zone || !d_.sopraDisegno) return;
  const MagliaGlbPtr maglia = d_.vista->magliaMostrata();
  const PianoAvvolgimentoPtr piano = d_.vista->piano();
  // Drawn only over a body that was drawn.
  if (!maglia || !piano || d_.vista->pelleMostrata().isNull() ||
      !listaPossibile(*maglia, *piano->proiezione()))
    return;
  d_.sopraDisegno(canvas, misura, *maglia, d_.camera);
}

void CorpoScuola3DPainter::paintCorpo(Canvas& canvas, QSizeF misura) const {
  if (!d_.vista || !d_.zone) return;
  MagliaInterna& vista = *d_.vista;
  const MagliaGlbPtr maglia = vista.magliaMostrata();
  const PianoAvvolgimentoPtr piano = vista.piano();
  const QImage& pelle = vista.pelleMostrata();
  if (!maglia || !piano || pelle.isNull()) return;
  const ProiezioneMaglia& proiezione = *piano->proiezione();
  const auto [zoom, fuoco] = daVicino(*maglia, misura, d_.camera, proiezione, d_.primoPiano);
  canvas.save();
  canvas.clipRect(QRectF(QPointF(0, 0), misura));
  if (d_.primoPiano) {
    canvas.translate(misura.width() / 2, misura.height() / 2);
    canvas.scale(zoom, zoom);
    canvas.translate(-fuoco.x(), -fuoco.y());
  }
  const double larghezza = std::max(2.0, 0.006 * std::min(misura.width(), misura.height())) / zoom;
  const auto [tinte, semplici] = tabelleDelleTinte(d_.scelta, d_.colore, d_.tinta);
  const CameraMaglia camera = d_.camera;
  const MagliaGlb& m = *maglia;
  const PuntoAVideo proietta = [&](double x, double y, double z) {
    return puntoAVideo(m, misura, camera, x, y, z);
  };
  static const std::vector<LineaSulCorpo> nessunaLinea;
  static const std::vector<TrattoSulCorpo> nessunTratto;
  const std::optional<CanvasVertices> vertici = verticiConZone(
      d_.colore, d_.linee ? *d_.linee : nessunaLinea, m, pelle.size(), proiezione, proietta, larghezza,
      d_.maschera.get(), tinte, semplici, d_.tratti ? *d_.tratti : nessunTratto, *d_.zone);
  if (vertici) {
    CanvasPaint pittura = CanvasPaint::layer(1.0);
    pittura.filterQuality = CanvasFilterQuality::medium;
    canvas.drawVertices(*vertici, pelle, pittura);
  }
  canvas.restore();
}

bool CorpoScuola3DPainter::shouldRepaint(const CorpoScuola3DPainter& vecchio) const {
  const Dati& o = vecchio.d_;
  const auto pianoDi = [](MagliaInterna* v) { return v ? v->piano() : nullptr; };
  return d_.scelta != o.scelta || d_.colore != o.colore || d_.camera.yaw != o.camera.yaw ||
         d_.camera.pitch != o.camera.pitch || d_.camera.zoom != o.camera.zoom || d_.zone != o.zone ||
         d_.linee != o.linee || d_.maschera != o.maschera || d_.tratti != o.tratti ||
         pianoDi(d_.vista) != pianoDi(o.vista);
}

TimerService& timersDellApp() {
  static QtTimerService timers;
  return timers;
}

namespace {

// The body's own surface: paints the lesson view and turns pointers into its gestures.
class _SuperficieCorpo : public QWidget {
 public:
  explicit _SuperficieCorpo(CorpoScuola3D& corpo)
      : QWidget(&corpo),
        corpo_(corpo),
        gesti_({[this](QPointF fuoco) { corpo_._inizioScala(fuoco); },
                [this](int n, QPointF fuoco, double scala) { corpo_._aggiornaScala(n, fuoco, scala); },
                [this](QPointF punto) { corpo_._tocca(punto); }}) {
    setObjectName(QStringLiteral("libro:tavola.corpo3d"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, corpo_.fotogramma());
    passaLaMisura();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    passaLaMisura();
  }
  void mousePressEvent(QMouseEvent* event) override { gesti_.premi(event); }
  void mouseMoveEvent(QMouseEvent* event) override { gesti_.muovi(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { gesti_.rilascia(event); }
  bool event(QEvent* event) override { return gesti_.evento(event) || QWidget::event(event); }

 private:
  void passaLaMisura() {
    QPointer<_SuperficieCorpo> io(this);
    QTimer::singleShot(0, this, [io] {
      if (io && io->isVisible()) io->corpo_.vista().misuraRiquadro(QSizeF(io->size()));
    });
  }

  CorpoScuola3D& corpo_;
  GestiVista3D gesti_;
};

}  // namespace

CorpoScuola3D::CorpoScuola3D(Ingressi ingressi, TimerService* timers, QWidget* parent)
    : QWidget(parent),
      in_(std::move(ingressi)),
      vista_(std::make_shared<MagliaInterna>(timers ? *timers : timersDellApp())),
      zone_(std::make_shared<ValueNotifier<ListaZone>>(nullptr)),
      linee_(std::make_shared<const std::vector<LineaSulCorpo>>()) {
  setObjectName(QStringLiteral("libro:tavola.corpo3d.vista"));
  pila_ = new QStackedLayout(this);
  pila_->setContentsMargins(0, 0, 0, 0);
  alternativa_ = in_.alternativa ? in_.alternativa : new QWidget(this);
  in_.alternativa = nullptr;
  pila_->addWidget(alternativa_);
  corpo_ = new _SuperficieCorpo(*this);
  pila_->addWidget(corpo_);
  pila_->setCurrentWidget(alternativa_);
  QPointer<QWidget> superficie(corpo_);
  const auto ridipingi = [superficie] {
    if (superficie) superficie->update();
  };
  ascolti_.emplace_back(*vista_, ridipingi);
  if (in_.zonaScelta) ascolti_.emplace_back(*in_.zonaScelta, ridipingi);
  if (in_.avanzamento) ascolti_.emplace_back(*in_.avanzamento, ridipingi);
  vista_->impostaCamera(in_.camera);
  startUnawaited(u"[scuola] ", _carica());
}

CorpoScuola3D::~CorpoScuola3D() {
  ascolti_.clear();
  *smontato_ = true;
  // A load still running releases the body view when it ends.
  if (!caricando_) vista_->dispose();
  zone_->dispose();
}

QCoro::Task<> CorpoScuola3D::_carica() {
  const std::shared_ptr<MagliaInterna> vista = vista_;
  const std::shared_ptr<bool> smontato = smontato_;
  QPointer<CorpoScuola3D> io(this);
  bool letto = false;
  // Nothing of a failed load goes further than this: the plate keeps its flat figure.
  try {
    letto = in_.caricaCorpo ? co_await in_.caricaCorpo(*vista) : co_await vista->caricaDalBundle();
  } catch (...) {
    logCaught(u"[scuola] ", QStringLiteral("corpo 3D non caricato"));
    letto = false;
  }
  if (*smontato || !io) {
    // The plate went while the body was loading: the view goes now, once.
    vista->dispose();
    co_return;
  }
  caricando_ = false;
  bool riuscito = false;
  if (letto && vista->maglia()) {
    try {
      const MagliaGlb& maglia = *vista->maglia();
      auto zone = std::make_shared<const std::vector<std::int8_t>>(zoneDelCorpo(maglia));
      linee_ = std::make_shared<const std::vector<LineaSulCorpo>>(in_.linee ? in_.linee(maglia, *zone)
                                                                            : std::vector<LineaSulCorpo>{});
      if (in_.mascheraBraccio)
        maschera_ = std::make_shared<const std::vector<std::uint8_t>>(braccioDellaManica(maglia));
      if (in_.tratti) tratti_ = in_.tratti(maglia);
      if (in_.primoPiano) primoPiano_ = in_.primoPiano(maglia);
      if (in_.posa) vista->impostaPosaCorpo(in_.posa(maglia));
      zone_->setValue(std::move(zone));
      pila_->setCurrentWidget(corpo_);
      riuscito = true;
    } catch (...) {
      logCaught(u"[scuola] ", QStringLiteral("zone del corpo 3D non pronte"));
    }
  }
  emit caricato(riuscito);
}

CorpoScuola3DPainter CorpoScuola3D::painter() const {
  CorpoScuola3DPainter::Dati d;
  d.vista = vista_.get();
  d.zone = zone_->value();
  if (in_.zonaScelta && in_.zonaScelta->value()) d.scelta = in_.zonaScelta->value()->second;
  d.colore = in_.colore;
  d.tinta = in_.tinta;
  d.linee = linee_;
  d.maschera = maschera_;
  if (tratti_) {
    const double avanzamento = in_.avanzamento && in_.avanzamento->value() ? *in_.avanzamento->value() : 0.0;
    d.tratti = std::make_shared<const std::vector<TrattoSulCorpo>>((*tratti_)(avanzamento));
  } else {
    d.tratti = std::make_shared<const std::vector<TrattoSulCorpo>>();
  }
  d.primoPiano = primoPiano_;
  d.sopraDisegno = in_.sopraDisegno;
  d.camera = vista_->camera();
  return CorpoScuola3DPainter(std::move(d));
}

QImage CorpoScuola3D::fotogramma() const {
  // At the screen's own pixels, so a scaled screen shows the body sharp.
  return fotogramma(corpo_->devicePixelRatioF());
}

QImage CorpoScuola3D::fotogramma(qreal rapporto) const {
  const QSize misura = corpo_->size();
  const CorpoScuola3DPainter pittore = painter();
  std::optional<ChiaveDelCorpo> chiave = pittore.chiave(misura);
  QImage quadro;
  if (chiave) {
    chiave->rapporto = rapporto;
    // Painting the overlay copies the kept picture first.
    quadro =
        corpo3d_.per(std::move(*chiave), [&](Canvas& canvas) { pittore.paintCorpo(canvas, QSizeF(misura)); });
  } else {
    quadro = immagineChiara(misura, rapporto);
  }
  {
    QPainterCanvas canvas(quadro);
    if (rapporto != 1) canvas.scale(rapporto, rapporto);
    pittore.paintSopra(canvas, QSizeF(misura));
  }
  // Only now: a painter on an image that carries a ratio would scale by it once more.
  quadro.setDevicePixelRatio(rapporto);
  return quadro;
}

void CorpoScuola3D::_inizioScala(QPointF fuoco) {
  ultimoFuoco_ = fuoco;
  zoomIniziale_ = vista_->camera().zoom;
}

void CorpoScuola3D::_aggiornaScala(int puntatori, QPointF fuoco, double scala) {
  if (!zone_->value()) return;
  if (puntatori >= 2) {
    vista_->ingrandisci(std::clamp(zoomIniziale_ * scala, 0.8, 3.0));
    return;
  }
  const QPointF d = fuoco - ultimoFuoco_;
  ultimoFuoco_ = fuoco;
  const QSizeF misura = vista_->riquadro();
  const double corto = std::min(misura.width(), misura.height());
  const double k = corto > 0 ? std::numbers::pi / corto : 0.01;
  vista_->gira(-d.x() * k, -d.y() * k * 0.5);
}

void CorpoScuola3D::_tocca(QPointF punto) {
  const ListaZone& zone = zone_->value();
  if (!in_.zonaScelta || !zone) return;
  const PianoAvvolgimentoPtr piano = vista_->piano();
  const MagliaGlbPtr maglia = vista_->magliaMostrata();
  if (!piano || !maglia) return;
  const QSizeF misura = vista_->riquadro();
  const ProiezioneMaglia& proiezione = *piano->proiezione();
  const auto [zoom, fuoco] = daVicino(*maglia, misura, vista_->camera(), proiezione, primoPiano_);
  const QPointF centro(misura.width() / 2, misura.height() / 2);
  const QPointF q = (punto - centro) / zoom + fuoco;
  const std::optional<ZonaCorpo> zona = zonaSottoIlDito(proiezione, *zone, q);
  if (!zona) return;
  const VistaCorpo lato = std::cos(vista_->camera().yaw) >= 0 ? VistaCorpo::davanti : VistaCorpo::dietro;
  in_.zonaScelta->setValue(std::pair{lato, *zona});
}

}  // namespace orv::ui

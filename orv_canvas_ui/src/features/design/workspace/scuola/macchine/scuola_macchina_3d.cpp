#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchina_3d.h"

#include <qcoro/qcorofuture.h>
#include <QFontMetricsF>
#include <QFuture>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QtConcurrent>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_zone_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_gesti_3d.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "orv_design_core/src/corpo/luce_maglia.h"
#include "orv_design_core/src/text/text_paragraph.h"
#include "platform/src/animation_controller.h"
#include "platform/src/asset_store.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace {

constexpr int kPezziBobine = 12;
constexpr std::uint32_t kGlbJson = 0x4E4F534A;

void logMacchina3D(const QString& messaggio) {
  logLine(u"[scuola] ", QStringLiteral("macchina 3D: ") + messaggio);
}

std::uint32_t u32le(const QByteArray& bytes, qsizetype da) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.constData()) + da;
  return std::uint32_t(d[0]) | (std::uint32_t(d[1]) << 8) | (std::uint32_t(d[2]) << 16) |
         (std::uint32_t(d[3]) << 24);
}

// The names of the coil machine's parts in their order.
const std::vector<std::string>& nomiAttesi() {
  static const std::vector<std::string> nomi{"viteContatto", "mollaDavanti", "mollaDietro", "condensatore",
                                             "attaccoCavo",  "elastico",     "armatura",    "bobine",
                                             "morsa",        "barraAgo",     "impugnatura", "telaio"};
  return nomi;
}

}  // namespace

std::optional<MacchinaGlb> MacchinaGlb::leggi(const QByteArray& bytes) {
  try {
    MagliaGlbPtr maglia = leggiMagliaGlb(bytes);
    if (bytes.size() < 20) throw std::runtime_error("file troppo corto");
    const std::uint32_t lunghezza = u32le(bytes, 12);
    if (20 + qint64(lunghezza) > bytes.size() || u32le(bytes, 16) != kGlbJson)
      throw std::runtime_error("il primo pezzo non è il JSON del file");
    const std::optional<Json> json =
        parseJsonWithin(std::string_view(bytes.constData() + 20, std::size_t(lunghezza)), 64);
    if (!json || !json->is_object()) throw std::runtime_error("il JSON del file non è un oggetto");
    const auto maglie = json->find("meshes");
    if (maglie == json->end() || !maglie->is_array() || maglie->empty() || !(*maglie)[0].is_object())
      throw std::runtime_error("nessuna maglia");
    const Json& prima = (*maglie)[0];
    const auto extras = prima.find("extras");
    std::optional<std::vector<std::string>> nomi;
    QByteArray pezzi;
    if (extras != prima.end() && extras->is_object()) {
      if (const auto n = extras->find("nomiPezzi"); n != extras->end())
        nomi = n->get<std::vector<std::string>>();
      if (const auto p = extras->find("pezzi"); p != extras->end()) {
        const auto decodificati = QByteArray::fromBase64Encoding(
            QByteArray::fromStdString(p->get<std::string>()), QByteArray::AbortOnBase64DecodingErrors);
        if (!decodificati) throw std::runtime_error("base64 dei pezzi non valido");
        pezzi = *decodificati;
      }
    }
    if (std::size_t(pezzi.size()) != maglia->vertexCount() || !nomi || *nomi != nomiAttesi()) {
      logMacchina3D(QStringLiteral("pezzi assenti o diversi dai vertici"));
      return std::nullopt;
    }
    std::vector<std::uint8_t> numeri(pezzi.begin(), pezzi.end());
    if (std::any_of(numeri.begin(), numeri.end(), [](std::uint8_t n) { return n >= kPezziBobine; }))
      return std::nullopt;
    return MacchinaGlb{std::move(maglia),
                       std::make_shared<const std::vector<std::uint8_t>>(std::move(numeri))};
  } catch (const std::exception& errore) {
    logMacchina3D(QString::fromUtf8(errore.what()));
  } catch (...) {
    logMacchina3D(QStringLiteral("errore sconosciuto"));
  }
  return std::nullopt;
}

double angoloAlColpo(double fase) {
  const double f = fase - std::floor(fase);
  const double s = f < 0.5 ? 2 * f : 2 * (1 - f);
  return 0.0625 * s * s * (3 - 2 * s);
}

MagliaGlbPtr magliaAlColpo(const MacchinaGlb& macchina, double fase) {
  const double theta = angoloAlColpo(fase);
  if (theta == 0 || !macchina.maglia) return macchina.maglia;
  const MagliaGlb& riposo = *macchina.maglia;
  std::vector<float> posizioni = *riposo.positions;
  const std::vector<std::uint8_t>& pezzi = *macchina.pezzi;
  const auto ruota = [](float& y, float& z, double angolo) {
    const double c = std::cos(angolo);
    const double s = std::sin(angolo);
    const double dy = y - 0.2;
    const double dz = z + 0.3;
    y = static_cast<float>(0.2 + dy * c - dz * s);
    z = static_cast<float>(-0.3 + dz * c + dy * s);
  };
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const double spostaY = -0.01 * c - 0.96 * s + 0.01;
  const double spostaZ = 0.96 * c - 0.01 * s - 0.96;
  const std::size_t n = std::min(pezzi.size(), posizioni.size() / 3);
  for (std::size_t i = 0; i < n; ++i) {
    float& y = posizioni[3 * i + 1];
    float& z = posizioni[3 * i + 2];
    switch (static_cast<PezzoBobine>(pezzi[i])) {
      case PezzoBobine::armatura:
        ruota(y, z, theta);
        break;
      case PezzoBobine::mollaDavanti:
        ruota(y, z, theta * (1 - std::clamp((z - 0.05) / 0.63, 0.0, 1.0)));
        break;
      case PezzoBobine::barraAgo:
      case PezzoBobine::elastico:
        y = static_cast<float>(y + spostaY);
        z = static_cast<float>(z + spostaZ);
        break;
      default:
        break;
    }
  }
  MagliaGlb::Extra extra;
  extra.scatola = riposo.scatola();
  extra.gemelli = riposo.gemelli();
  return std::make_shared<const MagliaGlb>(listaMaglia(std::move(posizioni)), riposo.normals, riposo.uvs,
                                           riposo.indices, riposo.textureBytes, riposo.mimeType, riposo.hasUv,
                                           std::move(extra));
}

namespace {

std::uint32_t tintaMacchina(bool scelto, bool qualcosa, std::uint32_t colore, float luce) {
  const double x = 0.55 + 0.45 * std::clamp(double(luce), 0.0, 1.0);
  if (scelto) {
    const auto canale = [&](int spostamento) {
      const double c = ((colore >> spostamento) & 0xFF) / 255.0;
      return static_cast<std::uint32_t>(std::clamp(std::lround((0.65 * c + 0.35) * x * 255), 0L, 255L));
    };
    return 0xFF000000u | (canale(16) << 16) | (canale(8) << 8) | canale(0);
  }
  return grigioDellaLuce(qualcosa ? 0.5 * x : x);
}

QPointF puntoDi(const ProiezioneMaglia& proiezione, std::int32_t i) {
  return {proiezione.punti[2 * std::size_t(i)], proiezione.punti[2 * std::size_t(i) + 1]};
}

}  // namespace

std::optional<CanvasVertices> verticiDellaMacchina(std::uint32_t colore, const MagliaGlb& maglia,
                                                   QSize immagine, const std::vector<std::uint8_t>& pezzi,
                                                   const ProiezioneMaglia& proiezione,
                                                   std::optional<int> pezzo) {
  const std::vector<std::int32_t>& lista = proiezione.triangoli;
  if (lista.size() <= 2 || !maglia.haTessitura()) return std::nullopt;
  const std::vector<float> luce = luceDeiVertici(proiezione, *maglia.gemelli());
  const std::vector<float>& uv = *maglia.uvs;
  CanvasVertices mesh;
  const std::size_t angoli = lista.size() / 3 * 3;
  mesh.positions.reserve(angoli);
  mesh.texCoords.reserve(angoli);
  mesh.colors.reserve(angoli);
  for (std::size_t t = 0; t + 2 < lista.size(); t += 3) {
    std::array<QPointF, 3> p;
    for (int k = 0; k < 3; ++k) p[k] = puntoDi(proiezione, lista[t + k]);
    const QPointF centro = (p[0] + p[1] + p[2]) / 3.0;
    for (int k = 0; k < 3; ++k) {
      const std::int32_t i = lista[t + k];
      QPointF q = p[k];
      const QPointF d = q - centro;
      const double l = std::hypot(d.x(), d.y());
      if (l >= 0.000001) q += d / l;
      mesh.positions.push_back(q);
      mesh.texCoords.emplace_back(uv[2 * std::size_t(i)] * immagine.width(),
                                  uv[2 * std::size_t(i) + 1] * immagine.height());
      const bool scelto = pezzo && std::size_t(i) < pezzi.size() && pezzi[std::size_t(i)] == *pezzo;
      mesh.colors.push_back(tintaMacchina(scelto, pezzo.has_value(), colore,
                                          std::size_t(i) < luce.size() ? luce[std::size_t(i)] : 1.0f));
    }
  }
  return mesh;
}

std::optional<int> pezzoSottoIlDito(const ProiezioneMaglia& proiezione,
                                    const std::vector<std::uint8_t>& pezzi, QPointF punto) {
  const std::vector<std::int32_t>& lista = proiezione.triangoli;
  for (std::size_t t = lista.size() / 3; t-- > 0;) {
    const std::int32_t a = lista[3 * t];
    const std::int32_t b = lista[3 * t + 1];
    const std::int32_t c = lista[3 * t + 2];
    if (!_nelTriangolo(punto, puntoDi(proiezione, a), puntoDi(proiezione, b), puntoDi(proiezione, c)))
      continue;
    const auto parte = [&](std::int32_t i) -> std::optional<int> {
      if (i < 0 || std::size_t(i) >= pezzi.size()) return std::nullopt;
      return pezzi[std::size_t(i)];
    };
    return parte(b) == parte(c) ? parte(b) : parte(a);
  }
  return std::nullopt;
}

std::optional<QPointF> centroAVideo(const ProiezioneMaglia& proiezione,
                                    const std::vector<std::uint8_t>& pezzi, int pezzo) {
  QPointF somma;
  int quanti = 0;
  for (const std::int32_t i : proiezione.triangoli) {
    if (i < 0 || std::size_t(i) >= pezzi.size() || pezzi[std::size_t(i)] != pezzo) continue;
    somma += puntoDi(proiezione, i);
    ++quanti;
  }
  if (quanti == 0) return std::nullopt;
  return somma / quanti;
}

std::optional<LatoEtichetta> latoEtichetta(QSizeF misura, const ProiezioneMaglia& proiezione) {
  if (proiezione.triangoli.empty()) return std::nullopt;
  double minX = std::numeric_limits<double>::infinity();
  double maxX = -minX;
  for (const std::int32_t i : proiezione.triangoli) {
    const double x = proiezione.punti[2 * std::size_t(i)];
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
  }
  const double destra = misura.width() - 8 - (maxX + 16);
  const double sinistra = minX - 16 - 8;
  const bool aDestra = destra >= sinistra;
  const double spazio = std::max(destra, sinistra);
  if (spazio - 16 < 40) return std::nullopt;
  return LatoEtichetta{aDestra, aDestra ? maxX + 16 : minX - 16, spazio - 16};
}

namespace {

void _etichetta(Canvas& canvas, QSizeF misura, const ProiezioneMaglia& proiezione, QPointF centro,
                const QString& nome, std::uint32_t colore) {
  const std::optional<LatoEtichetta> lato = latoEtichetta(misura, proiezione);
  if (!lato) return;
  TextStyle stile;
  stile.color = 0xFFFFFFFF;
  stile.fontSize = 12;
  stile.fontWeight = 700;
  stile.lineHeight = 1.2;
  const QString riga = QFontMetricsF(stile.font()).elidedText(nome, Qt::ElideRight, lato->larghezzaMassima);
  const TextParagraph testo(riga, stile, TextAlign::left, std::nullopt);
  const double larghezza = testo.width() + 16;
  const double altezza = testo.height() + 8;
  const double sinistra = lato->destra ? lato->ancoraX : lato->ancoraX - larghezza;
  const double alto = std::clamp(centro.y() - altezza / 2, 8.0, std::max(8.0, misura.height() - altezza - 8));
  const QPointF bordo(lato->destra ? sinistra : sinistra + larghezza, alto + altezza / 2);
  canvas.drawLine(centro, bordo, CanvasPaint::stroke(colore, 1.5));
  canvas.drawCircle(centro, 4, CanvasPaint::fill(0xFFFFFFFF));
  canvas.drawCircle(centro, 3, CanvasPaint::fill(colore));
  QPainterPath pillola;
  pillola.addRoundedRect(QRectF(sinistra, alto, larghezza, altezza), altezza / 2, altezza / 2);
  canvas.drawPath(pillola, CanvasPaint::fill(colore));
  testo.paint(canvas, {sinistra + 8, alto + 4});
}

}  // namespace

void MacchinaBobine3DPainter::paint(Canvas& canvas, QSizeF misura) const {
  if (!d_.macchina || !d_.macchina->maglia || !d_.immagine || !(misura.width() > 0) || !(misura.height() > 0))
    return;
  const MacchinaGlb& macchina = *d_.macchina;
  const MagliaGlbPtr posata = magliaAlColpo(macchina, d_.fase);
  auto proiezione = std::make_shared<const ProiezioneMaglia>(proiettaMaglia(d_.camera, misura, *posata));
  if (d_.suProiezione) d_.suProiezione(proiezione);
  std::optional<CanvasVertices> triangoli =
      verticiDellaMacchina(d_.colore, *posata, d_.immagine->size(), *macchina.pezzi, *proiezione, d_.pezzo);
  if (!triangoli) return;
  {
    CanvasAutoRestore ripristina(canvas);
    canvas.clipRect(QRectF(QPointF(0, 0), misura));
    CanvasPaint paint = CanvasPaint::fill(0xFFFFFFFF);
    paint.filterQuality = CanvasFilterQuality::medium;
    canvas.drawVertices(*triangoli, *d_.immagine, paint);
  }
  triangoli.reset();
  if (d_.pezzo && d_.nomePezzo) {
    if (const std::optional<QPointF> centro = centroAVideo(*proiezione, *macchina.pezzi, *d_.pezzo))
      _etichetta(canvas, misura, *proiezione, *centro, *d_.nomePezzo, d_.colore);
  }
}

bool MacchinaBobine3DPainter::shouldRepaint(const MacchinaBobine3DPainter& vecchio) const {
  const Dati& o = vecchio.d_;
  return d_.fase != o.fase || d_.pezzo != o.pezzo || d_.colore != o.colore || d_.nomePezzo != o.nomePezzo ||
         d_.camera.yaw != o.camera.yaw || d_.camera.pitch != o.camera.pitch ||
         d_.camera.zoom != o.camera.zoom || d_.macchina != o.macchina || d_.immagine != o.immagine;
}

namespace {

// The machine's pane: paints the view and turns pointers into its gestures (one finger or
// the left button turns, two fingers zoom, a tap picks).
class _SuperficieMacchina : public QWidget {
 public:
  explicit _SuperficieMacchina(MacchinaBobine3D& vista)
      : QWidget(&vista),
        vista_(vista),
        gesti_({[this](QPointF fuoco) { vista_._inizioScala(fuoco); },
                [this](int n, QPointF fuoco, double scala) { vista_._aggiornaScala(n, fuoco, scala); },
                [this](QPointF punto) { vista_._tocca(punto); }}) {
    setObjectName(QStringLiteral("libro:tavola.macchina3d"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (width() <= 0 || height() <= 0) return;
    const MacchinaBobine3DPainter painter = vista_.painter();
    const QImage immagine = dipintoPer(*this, [&](Canvas& canvas) { painter.paint(canvas, QSizeF(size())); });
    QPainter(this).drawImage(QPointF(0, 0), immagine);
  }
  void mousePressEvent(QMouseEvent* event) override { gesti_.premi(event); }
  void mouseMoveEvent(QMouseEvent* event) override { gesti_.muovi(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { gesti_.rilascia(event); }
  // The desktop's pinch: 10 % a notch, within the same bounds.
  void wheelEvent(QWheelEvent* event) override {
    event->accept();
    const double tacche = event->angleDelta().y() / 120.0;
    if (tacche == 0) return;
    vista_._inizioScala(event->position());
    vista_._aggiornaScala(2, event->position(), std::pow(1.1, tacche));
  }
  bool event(QEvent* event) override { return gesti_.evento(event) || QWidget::event(event); }

 private:
  MacchinaBobine3D& vista_;
  GestiVista3D gesti_;
};

QCoro::Task<std::optional<QByteArray>> dalBundle() {
  QFuture<std::optional<QByteArray>> lettura =
      QtConcurrent::run([] { return AssetStore::instance().load(QString::fromLatin1(kMacchina3DAsset)); });
  QFuture<void> finita(lettura);
  co_await qCoro(finita).waitForFinished();
  co_return lettura.resultCount() > 0 ? lettura.result() : std::nullopt;
}

}  // namespace

MacchinaBobine3D::MacchinaBobine3D(Ingressi ingressi, QWidget* parent)
    : QWidget(parent),
      in_(std::move(ingressi)),
      camera_(std::make_shared<ValueNotifier<CameraMaglia>>(CameraMaglia{1.9, -0.12, 1.0})) {
  setObjectName(QStringLiteral("libro:tavola.macchina3d.vista"));
  pila_ = new QStackedLayout(this);
  pila_->setContentsMargins(0, 0, 0, 0);
  riserva_ = in_.riserva ? in_.riserva : new QWidget(this);
  in_.riserva = nullptr;
  pila_->addWidget(riserva_);
  superficie_ = new _SuperficieMacchina(*this);
  pila_->addWidget(superficie_);
  pila_->setCurrentWidget(riserva_);
  QPointer<QWidget> superficie(superficie_);
  const auto ridipingi = [superficie] {
    if (superficie) superficie->update();
  };
  ascolti_.emplace_back(*camera_, ridipingi);
  if (in_.pezzo) ascolti_.emplace_back(*in_.pezzo, ridipingi);
  if (in_.fase) ascolti_.emplace_back(*in_.fase, ridipingi);
  startUnawaited(u"[scuola] ", _carica());
}

MacchinaBobine3D::~MacchinaBobine3D() {
  ascolti_.clear();
  *chiuso_ = true;
  modello_.reset();
  camera_->dispose();
}

QCoro::Task<> MacchinaBobine3D::_carica() {
  const std::shared_ptr<bool> chiuso = chiuso_;
  QPointer<MacchinaBobine3D> io(this);
  // Nothing of a failed load goes further than this: the plate keeps its flat drawing.
  try {
    const Carica carica = in_.carica ? in_.carica : Carica(dalBundle);
    const std::optional<QByteArray> bytes = co_await carica();
    if (*chiuso || !io) co_return;
    if (!bytes) {
      logMacchina3D(QStringLiteral("modello non trovato: %1").arg(QString::fromLatin1(kMacchina3DAsset)));
      co_return;
    }
    std::optional<MacchinaGlb> letta = MacchinaGlb::leggi(*bytes);
    if (!letta) co_return;
    const MagliaGlb& maglia = *letta->maglia;
    if (!maglia.textureBytes || !maglia.haTessitura()) co_return;
    const QByteArray tessitura = *maglia.textureBytes;
    QFuture<QImage> decodifica = QtConcurrent::run([tessitura] {
      return QImage::fromData(tessitura).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
    QFuture<void> finita(decodifica);
    co_await qCoro(finita).waitForFinished();
    QImage immagine = decodifica.resultCount() > 0 ? decodifica.result() : QImage();
    if (*chiuso || !io) co_return;  // the image goes with this frame
    if (immagine.isNull()) {
      logMacchina3D(QStringLiteral("tessitura illeggibile"));
      co_return;
    }
    modello_ = std::make_unique<Modello>(Modello{std::make_shared<const MacchinaGlb>(std::move(*letta)),
                                                 std::make_shared<const QImage>(std::move(immagine))});
    pila_->setCurrentWidget(superficie_);
    if (in_.pronto) in_.pronto->setValue(true);
    emit caricato(true);
  } catch (...) {
    logCaught(u"[scuola] ", QStringLiteral("macchina 3D non caricata"));
  }
}

MacchinaBobine3DPainter MacchinaBobine3D::painter() const {
  MacchinaBobine3DPainter::Dati d;
  if (modello_) {
    d.macchina = modello_->macchina;
    d.immagine = modello_->immagine;
  }
  d.camera = camera_->value();
  d.fase = in_.fase ? in_.fase->value() : 0.0;
  d.pezzo = in_.pezzo ? in_.pezzo->value() : std::nullopt;
  d.colore = in_.colore;
  if (d.pezzo && *d.pezzo >= 0 && std::size_t(*d.pezzo) < in_.nomi.size())
    d.nomePezzo = in_.nomi[std::size_t(*d.pezzo)];
  const std::shared_ptr<bool> chiuso = chiuso_;
  QPointer<MacchinaBobine3D> io(const_cast<MacchinaBobine3D*>(this));
  d.suProiezione = [io, chiuso](ProiezioneMagliaPtr proiezione) {
    if (!*chiuso && io) io->proiezione_ = std::move(proiezione);
  };
  return MacchinaBobine3DPainter(std::move(d));
}

void MacchinaBobine3D::_inizioScala(QPointF fuoco) {
  ultimoPunto_ = fuoco;
  zoomIniziale_ = camera_->value().zoom;
}

void MacchinaBobine3D::_aggiornaScala(int puntatori, QPointF fuoco, double scala) {
  const CameraMaglia camera = camera_->value();
  if (puntatori >= 2) {
    camera_->setValue(camera.conZoom(std::clamp(zoomIniziale_ * scala, 0.8, 3.0)));
    return;
  }
  const QPointF d = fuoco - ultimoPunto_;
  ultimoPunto_ = fuoco;
  const double lato = std::min(superficie_->width(), superficie_->height());
  const double k = lato > 0 ? std::numbers::pi / lato : 0.01;
  camera_->setValue(camera.gira(-d.x() * k, -d.y() * k * 0.5));
}

void MacchinaBobine3D::_tocca(QPointF posizione) {
  if (!proiezione_ || !modello_ || !in_.pezzo) return;
  if (const std::optional<int> pezzo = pezzoSottoIlDito(*proiezione_, *modello_->macchina->pezzi, posizione))
    in_.pezzo->setValue(*pezzo);
}

}  // namespace orv::ui

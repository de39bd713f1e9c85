#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"

#include <QLineF>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/mannequin/tocchi_sulla_vista.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

namespace {

const QString kPennelloDiBase = QStringLiteral("vector.classic");

void registra(const QString& riga) {
  Logger::instance().print(riga);
}

// The process's engine host: a new canvas client at 2048 × 2048 and the engine under its
// handle.
std::optional<ManichinoUvPaintController::TelaSulMotore> apriTelaDelProcesso() {
  const std::shared_ptr<NativoMotoreUnico>& host = motoreUnicoAcceso();
  if (!host || !MetalCanvasBrushBridge::motoreUnicoInFunzione()) return std::nullopt;
  auto tela = std::make_shared<metal::MetalCanvasController>();
  tela->initialize(ManichinoUvPaintController::kLato, ManichinoUvPaintController::kLato);
  std::shared_ptr<MotoreGpu> motore = tela->handle() ? host->motore(*tela->handle()) : nullptr;
  if (!motore) {
    tela->dispose();
    return ManichinoUvPaintController::TelaSulMotore{};
  }
  return ManichinoUvPaintController::TelaSulMotore{std::move(tela), std::move(motore)};
}

}  // namespace

double ManichinoUvPaintController::_adesso() {
  using namespace std::chrono;
  return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()) / 1e6;
}

ManichinoUvPaintController::ManichinoUvPaintController(StencilUsdzController& vistaNativa,
                                                       FrameScheduler& frames, ApriTela apriTela)
    : vistaNativa_(vistaNativa),
      frames_(frames),
      apriTela_(apriTela ? std::move(apriTela) : apriTelaDelProcesso) {}

ManichinoUvPaintController::~ManichinoUvPaintController() {
  vivo_.kill();
  dispose();
}

bool ManichinoUvPaintController::pronto() const {
  return !guasto_ && (tela_ || (sessione_ && superficiLegate_));
}

// --- back end ---------------------------------------------------------------------------

QCoro::Task<bool> ManichinoUvPaintController::ensureSession() {
  if (guasto_) co_return false;
  if (pronto()) co_return true;
  co_return co_await aperturaSessione_.run([this] { return _apriSessione(); });
}

QCoro::Task<bool> ManichinoUvPaintController::_apriSessione() {
  const AliveToken vivo = vivo_.token();
  try {
    if (usaMotore) co_return _apriTelaSulMotore();
    if (!sessione_) {
      if (auto creata = apriSessione ? apriSessione() : std::nullopt) sessione_ = *creata;
    }
    if (!sessione_) {
      guasto_ = true;
      co_return false;
    }
    std::shared_ptr<metal::MetalUvPaintSession> sessione = sessione_;
    const std::optional<StencilMeshData> dati = co_await vistaNativa_.fetchMeshData();
    if (!vivo || !dati || sessione != sessione_) co_return false;
    _registraMaglia(*dati);
    std::vector<std::int64_t> superfici;
    superfici.push_back(sessione->surfaces().first);
    superfici.push_back(sessione->surfaces().second);
    const bool legate = co_await vistaNativa_.bindPaintSurfaces(std::move(superfici));
    if (!vivo || !legate) co_return false;
    superficiLegate_ = true;
    _replayAll();
    co_return true;
  } catch (const std::exception& e) {
    if (vivo) {
      guasto_ = true;
      registra(QStringLiteral("[manichino] pelle non aperta: ") + QString::fromUtf8(e.what()));
    }
    co_return false;
  }
}

bool ManichinoUvPaintController::_registraMaglia(const StencilMeshData& dati) {
  const auto piena = [](const auto& lista) { return lista && !lista->empty(); };
  magliaRegistrata_ = sessione_ && piena(dati.positions) && piena(dati.normals) && piena(dati.uvs) &&
                      piena(dati.indices) &&
                      sessione_->setMesh(*dati.indices, *dati.normals, *dati.positions, *dati.uvs);
  return magliaRegistrata_;
}

bool ManichinoUvPaintController::_apriTelaSulMotore() {
  // No mapper yet: not a failure, a later stroke may open it.
  if (!tocchi) return false;
  std::optional<TelaSulMotore> aperta = apriTela_();
  if (!aperta || !aperta->tela) {
    guasto_ = true;
    return false;
  }
  tela_ = std::move(aperta->tela);
  motore_ = std::move(aperta->motore);
  _replayAll();
  motoreTela.setValue(motore_);
  return true;
}

void ManichinoUvPaintController::_chiudiTela() {
  _liberaTappe();
  metal::MetalCanvasControllerPtr tela = std::move(tela_);
  tela_.reset();
  motore_.reset();
  motoreTela.setValue(nullptr);
  if (tela) tela->dispose();
}

void ManichinoUvPaintController::dispose() {
  if (sessione_) sessione_->dispose();
  sessione_.reset();
  _chiudiTela();
  superficiLegate_ = false;
  magliaRegistrata_ = false;
}

// --- brush --------------------------------------------------------------------------------

void ManichinoUvPaintController::_configureBrush(const std::optional<QString>& brushId, quint32 colore,
                                                 bool gomma, double larghezza) {
  if (!tela_) return;
  if (gomma) {
    MetalCanvasBrushBridge::applyEraser(*tela_, std::nullopt, false,
                                        MetalCanvasBrushBridge::raggioDelPennello(larghezza), 1, 1);
    return;
  }
  MetalCanvasBrushBridge::applyForBrushId(brushId.value_or(kPennelloDiBase), *tela_, colore, larghezza, 1);
}

std::optional<LatiDelTratto> ManichinoUvPaintController::_latiDelTratto(const std::optional<QString>& brushId,
                                                                        bool gomma, bool taglio,
                                                                        double larghezzaVista,
                                                                        double larghezzaTexel) const {
  if (!tocchiPronti_ || !tocchi || !(larghezzaVista > 0)) return std::nullopt;
  // Fills and smudges are not strokes with edges.
  const GpuBrushKind tipo =
      MetalCanvasBrushBridge::kindForBrushId(brushId.value_or(kPennelloDiBase), gomma, false);
  if (tipo == GpuBrushKind::riempimento || tipo == GpuBrushKind::sfumino) return std::nullopt;
  std::shared_ptr<const AtlanteIsole> atlante = tocchi->atlante();
  if (!atlante) return std::nullopt;
  return LatiDelTratto(*tocchi, std::move(atlante), larghezzaVista, larghezzaTexel / larghezzaVista / kLato,
                       taglio);
}

// --- widths -------------------------------------------------------------------------------

double ManichinoUvPaintController::resolveStrokeWidthUv(QPointF punto, double larghezzaVista,
                                                        double larghezzaArea) {
  double larghezza = 0;
  if (const std::optional<double> densita = _resolveUvDensity(punto)) {
    larghezza = larghezzaVista * *densita;
  } else {
    larghezza = larghezzaArea > 1 ? kLato * larghezzaVista / larghezzaArea : larghezzaVista;
    registra(QStringLiteral("manichino_uv_densita_ripiego_piatto pennello=%1px vista=%2px larghezza=%3texel")
                 .arg(larghezzaVista, 0, 'f', 1)
                 .arg(larghezzaArea, 0, 'f', 0)
                 .arg(larghezza, 0, 'f', 1));
  }
  return std::clamp(larghezza, kLarghezzaMinima, kLarghezzaMassima);
}

std::optional<double> ManichinoUvPaintController::_resolveUvDensity(QPointF punto) {
  std::optional<double> densita = _probeUvDensity(punto);
  if (!densita) {
    densita = _probeUvDensity(punto, 30);
    if (densita) registra(QStringLiteral("manichino_uv_densita_sonda_larga passo=30.0"));
  }
  if (!densita) {
    if (ultimaDensita_)
      registra(
          QStringLiteral("manichino_uv_densita_riuso_ultima densita=%1").arg(*ultimaDensita_, 0, 'f', 3));
    return ultimaDensita_;
  }
  ultimaDensita_ = densita;
  return densita;
}

std::optional<double> ManichinoUvPaintController::_probeUvDensity(QPointF punto, double passo) {
  const double x = punto.x(), y = punto.y();
  const std::vector<float> punti{float(x), float(y), float(x + passo), float(y), float(x - passo),
                                 float(y), float(x), float(y + passo), float(x), float(y - passo)};
  const std::optional<std::vector<float>> uv = _mappa(punti);
  if (!uv || uv->size() < 15 || (*uv)[2] < 0.5f) return std::nullopt;
  const QPointF centro((*uv)[0], (*uv)[1]);
  std::vector<double> tenuti;
  for (std::size_t braccio = 1; braccio < 5; ++braccio) {
    if ((*uv)[braccio * 3 + 2] < 0.5f) continue;
    const QPointF p((*uv)[braccio * 3], (*uv)[braccio * 3 + 1]);
    // An arm that lands across a seam reads as an absurd density.
    const double r = QLineF(centro, p).length() * kLato / passo;
    if (r > 0 && r <= kDensitaMassima) tenuti.push_back(r);
  }
  if (tenuti.empty()) return std::nullopt;
  return mediana(std::move(tenuti));
}

std::optional<std::vector<float>> ManichinoUvPaintController::_mappa(const std::vector<float>& punti) const {
  if (tocchiPronti_ && tocchi) return tocchi->mappa(punti);
  // Outside the mapper only the native view maps, and no native view answers here.
  return std::nullopt;
}

// --- one stroke ---------------------------------------------------------------------------

QCoro::Task<> ManichinoUvPaintController::beginViewStroke(std::optional<QString> brushId, quint32 colore,
                                                          bool gomma, QPointF punto, double larghezzaVista,
                                                          double larghezzaArea) {
  auto apri = [=, this]() -> QCoro::Task<bool> {
    co_await _apriTratto(brushId, colore, gomma, punto, larghezzaVista, larghezzaArea);
    co_return true;
  };
  try {
    co_await apertura_.run(apri);
  } catch (const std::exception& e) {
    registra(QStringLiteral("[manichino] tratto non aperto: ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<> ManichinoUvPaintController::inApertura() {
  if (!apertura_.running()) co_return;
  try {
    co_await apertura_.run([]() -> QCoro::Task<bool> { co_return false; });
  } catch (const std::exception& e) {
    registra(QStringLiteral("[manichino] tratto non aperto: ") + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<> ManichinoUvPaintController::_apriTratto(std::optional<QString> brushId, quint32 colore,
                                                      bool gomma, QPointF punto, double larghezzaVista,
                                                      double larghezzaArea) {
  const AliveToken vivo = vivo_.token();
  const bool aperto = co_await ensureSession();
  if (!vivo) co_return;
  trattoNonAperto_ = !aperto;
  if (!aperto) co_return;
  cuciture_ = CuciturePennello(0.06);
  lati_.reset();
  fattorePezzo_ = fattoreSegnato_ = 1;
  ultimoPuntoVista_.reset();
  tocchiPronti_ = false;
  if (std::shared_ptr<TocchiSulCorpo> t = tocchi) {
    const bool pronti = co_await t->prepara();
    if (!vivo) co_return;
    tocchiPronti_ = pronti;
  }
  const double larghezza = resolveStrokeWidthUv(punto, larghezzaVista, larghezzaArea);
  auto tratto = std::make_shared<DrawStroke>();
  tratto->color = gomma ? 0xFFFFFFFFu : colore;
  tratto->width = larghezza;
  tratto->brushId = gomma ? std::nullopt : brushId;
  tratto->isEraser = gomma;
  tratto->penSpeedOpacity = false;
  trattoCorrente_ = tratto;
  pezzoNuovo_ = false;
  _configureBrush(tratto->brushId, tratto->color, gomma, larghezza);
  const bool taglio = _livelloDaTagliare() != nullptr;
  if (std::optional<LatiDelTratto> lati = _latiDelTratto(brushId, gomma, taglio, larghezzaVista, larghezza))
    lati_.emplace(*lati);
  ritaglio_ = taglio && lati_.has_value();
  cameraTratto_.reset();
  facceDavanti_.reset();
  posaTratto_.reset();
  auto* sullaVista = dynamic_cast<TocchiSullaVista*>(tocchi.get());
  if (ritaglio_ && sullaVista && sullaVista->indice()) {
    const CameraMaglia& camera = sullaVista->indice()->proiezione()->camera;
    cameraTratto_ = std::pair(camera.yaw, camera.pitch);
    posaTratto_ = sullaVista->posaDelTratto();
    facceDavanti_ = sullaVista->davanti(camera.yaw, camera.pitch, posaTratto_);
  }
  cuciture_.larghezza = ritaglio_ ? std::min(larghezza / kLato, 0.9 * cuciture_.soglia()) : 0;
  if (sessione_) co_await vistaNativa_.setContinuousRendering(true);
}

void ManichinoUvPaintController::addViewSample(QPointF punto, double pressione) {
  if (guasto_ || !pronto() || !trattoCorrente_) return;
  if (ultimoPuntoVista_) {
    const QPointF da = *ultimoPuntoVista_;
    const double distanza = QLineF(da, punto).length();
    const int n = std::clamp(int(std::ceil(distanza / 1.5)), 1, 400);
    for (int i = 1; i < n; ++i) {
      const double t = double(i) / n;
      const QPointF p = da + (punto - da) * t;
      puntiInAttesa_.insert(puntiInAttesa_.end(), {p.x(), p.y()});
      pressioniInAttesa_.push_back(ultimaPressione_ + (pressione - ultimaPressione_) * t);
    }
  }
  puntiInAttesa_.insert(puntiInAttesa_.end(), {punto.x(), punto.y()});
  pressioniInAttesa_.push_back(pressione);
  ultimoPuntoVista_ = punto;
  ultimaPressione_ = pressione;
  _pianificaSvuotamento();
}

void ManichinoUvPaintController::_pianificaSvuotamento() {
  if (svuotamentoChiesto_) return;
  svuotamentoChiesto_ = true;
  frames_.scheduleMicrotask([this, vivo = vivo_.token()] {
    if (!vivo) return;
    svuotamentoChiesto_ = false;
    _drainNow();
  });
}

void ManichinoUvPaintController::_drainNow() {
  // The running drain takes every point queued meanwhile.
  if (svuotando_) return;
  svuotando_ = true;
  try {
    while (!puntiInAttesa_.empty() && tela_) {
      std::vector<float> punti(puntiInAttesa_.begin(), puntiInAttesa_.end());
      const std::vector<double> pressioni = std::move(pressioniInAttesa_);
      puntiInAttesa_.clear();
      pressioniInAttesa_.clear();
      const std::optional<std::vector<float>> uv = _mappa(punti);
      if (!uv) continue;
      std::optional<std::vector<BordiDelCampione>> bordi;
      if (tocchiPronti_ && lati_) bordi = lati_->bordi(punti, *uv);
      _consumeUv(*uv, pressioni, bordi ? &*bordi : nullptr);
    }
  } catch (...) {
    svuotando_ = false;
    throw;
  }
  svuotando_ = false;
}

void ManichinoUvPaintController::_consumeUv(const std::vector<float>& uv,
                                            const std::vector<double>& pressioni,
                                            const std::vector<BordiDelCampione>* bordi) {
  std::vector<PassoTela> passi;
  for (std::size_t i = 0; i < pressioni.size() && 3 * i + 2 < uv.size(); ++i) {
    const double pressione = std::clamp(pressioni[i], 0.05, 1.0);
    const BordiDelCampione vuoto;
    const BordiDelCampione& b = bordi && i < bordi->size() ? (*bordi)[i] : vuoto;
    std::optional<PuntoSullaPelle> principale;
    if (uv[3 * i + 2] >= 0.5f)
      principale = PuntoSullaPelle{QPointF(uv[3 * i], uv[3 * i + 1]), pressione, b.densita, b.isola};
    std::vector<PuntoSullaPelle> altri;
    for (const OltreLaCucitura& o : b.oltre) altri.push_back({o.uv, pressione, o.densita, o.isola});
    const std::vector<PassoTela> questi = cuciture_.campione(principale, altri);
    passi.insert(passi.end(), questi.begin(), questi.end());
  }
  _esegui(passi);
  if (tela_) tela_->present();
}

void ManichinoUvPaintController::_esegui(const std::vector<PassoTela>& passi) {
  if (!tela_) return;
  metal::MetalCanvasController& tela = *tela_;
  std::vector<metal::MetalPointerSample> campioni;
  auto manda = [&] {
    if (campioni.empty()) return;
    tela.appendPointerSamples(campioni);
    campioni.clear();
  };
  for (const PassoTela& passo : passi) {
    if (const auto* apri = std::get_if<ApriTratto>(&passo)) {
      manda();
      _larghezzaDelPezzo(apri->fattore);
      isolaPezzo_ = ritaglio_ ? apri->isola : 0;
      _taglia(isolaPezzo_, facceDavanti_);
      tela.beginStroke();
      pezzoNuovo_ = true;
    } else if (std::holds_alternative<ChiudiTratto>(passo)) {
      manda();
      tela.endStroke();
      _taglia(0);
    } else {
      const PuntoSullaPelle& p = std::get<TimbraPunto>(passo).punto;
      const QPointF texel = p.uv * kLato;
      campioni.push_back({texel.x(), texel.y(), p.pressione, 0, 0, _adesso()});
      _registra(texel, p.pressione);
    }
  }
  manda();
}

std::shared_ptr<LivelloGpu> ManichinoUvPaintController::_livelloDaTagliare() const {
  if (sessione_ || !tocchi || !motore_ || !tocchi->atlante()) return nullptr;
  return motore_->documento.risolvi(std::nullopt);
}

void ManichinoUvPaintController::_taglia(int isola,
                                         const std::shared_ptr<const std::vector<std::uint8_t>>& davanti) {
  const std::shared_ptr<LivelloGpu> livello = _livelloDaTagliare();
  if (!livello) return;
  std::shared_ptr<const QPainterPath> contorno;
  if (isola != 0)
    if (std::shared_ptr<const AtlanteIsole> atlante = tocchi->atlante())
      contorno = atlante->contorno(isola, davanti);
  livello->ritaglio = contorno ? std::optional<QPainterPath>(*contorno) : std::nullopt;
}

void ManichinoUvPaintController::_larghezzaDelPezzo(double fattore) {
  if (!trattoCorrente_ || fattore == fattorePezzo_) return;
  fattorePezzo_ = fattore;
  const DrawStroke& t = *trattoCorrente_;
  _configureBrush(t.brushId, t.color, t.isEraser, t.width * fattore);
}

StrokePoint ManichinoUvPaintController::staccoDelPezzo(int isola,
                                                       const std::optional<std::pair<double, double>>& camera,
                                                       double fattore) {
  const QPointF dove(kMarcatore, kMarcatore);
  if (camera) return StrokePoint(dove, 0.05, fattore, double(isola), camera->first, camera->second);
  return StrokePoint(dove, 0.05, fattore, double(isola));
}

void ManichinoUvPaintController::_registra(QPointF texel, double pressione) {
  if (!trattoCorrente_) return;
  std::vector<StrokePoint>& punti = trattoCorrente_->points.modifica();
  if (pezzoNuovo_) {
    const bool vicino = !punti.empty() && QLineF(punti.back().position(), texel).length() <= kSaltoTexel;
    // A far start without clipping or a width change splits by itself on replay.
    if (ritaglio_ || (!punti.empty() && (vicino || fattorePezzo_ != fattoreSegnato_))) {
      punti.push_back(staccoDelPezzo(isolaPezzo_, cameraTratto_, fattorePezzo_));
      fattoreSegnato_ = fattorePezzo_;
    }
  }
  pezzoNuovo_ = false;
  punti.emplace_back(texel, pressione, 0, 0);
}

QCoro::Task<> ManichinoUvPaintController::_aspettaAvvio() {
  co_await inApertura();
}

QCoro::Task<> ManichinoUvPaintController::_chiudiTratto() {
  const AliveToken vivo = vivo_.token();
  co_await _aspettaAvvio();
  if (!vivo) co_return;
  _drainNow();
  if (tela_) {
    _esegui(cuciture_.fine());
    tela_->present();
  }
  lati_.reset();
  cameraTratto_.reset();
  facceDavanti_.reset();
  posaTratto_.reset();
  if (sessione_) {
    co_await vistaNativa_.setContinuousRendering(false);
    if (!vivo) co_return;
  }
  tocchiPronti_ = false;
  ultimoPuntoVista_.reset();
}

QCoro::Task<DrawStrokePtr> ManichinoUvPaintController::endViewStroke() {
  const AliveToken vivo = vivo_.token();
  // The pose is known once the opening has run.
  co_await inApertura();
  if (!vivo) co_return DrawStrokePtr{};
  const std::optional<PosaCorpo> posa = posaTratto_;
  co_await _chiudiTratto();
  if (!vivo) co_return DrawStrokePtr{};
  DrawStrokePtr tratto = std::move(trattoCorrente_);
  trattoCorrente_.reset();
  if (!tratto || tratto->points.empty()) co_return DrawStrokePtr{};
  if (posa) posePerTratto_[tratto->seed] = *posa;
  tratti_.push_back(tratto);
  rifare_.clear();
  _fissaTappa();
  co_return tratto;
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"

#include <QBuffer>
#include <QImageReader>

#include "orv_canvas_ui/src/services/bundled_mannequin_asset.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "orv_design_core/src/corpo/posa_maglia.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {

namespace {

constexpr QStringView kArea = u"MagliaInterna: ";

struct Letta {
  MagliaGlbPtr maglia;
  QImage pelle;
  QString errore;
  QString avviso;
};

// Reads the mesh and decodes its texture; on a worker.
Letta leggiConPelle(const QByteArray& byte) {
  Letta l;
  try {
    l.maglia = leggiMagliaGlb(byte);
  } catch (const MagliaGlbErrore& e) {
    if (e.messaggio() == QLatin1String(kGlbSenzaTriangoli)) {
      l.maglia = MagliaGlb::crea({}, {}, {}, {});
    } else {
      l.errore = QString::fromStdString(e.what());
    }
    return l;
  } catch (...) {
    l.errore = caughtText(QStringLiteral("errore sconosciuto"));
    return l;
  }
  if (l.maglia->vuota()) return l;
  if (l.maglia->textureBytes && !l.maglia->textureBytes->isEmpty()) {
    QBuffer buffer;
    buffer.setData(*l.maglia->textureBytes);
    QImageReader lettore(&buffer);
    QImage immagine = lettore.read();
    if (immagine.isNull())
      l.avviso = QStringLiteral("immagine illeggibile: ") + lettore.errorString();
    else
      l.pelle = immagine.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  if (l.pelle.isNull()) {
    l.pelle = QImage(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    l.pelle.fill(MagliaInterna::kPelleDiBase);
  }
  return l;
}

QCoro::Task<std::optional<QImage>> stampaSuUnWorker(QImage disegno, QImage pelle, PianoAvvolgimentoPtr piano,
                                                    PosaAvvolgimento posa) {
  auto lavoro = [disegno, pelle, piano, posa] { return avvolgiSullaPelle(disegno, pelle, *piano, posa); };
  co_return co_await runOnWorker(std::move(lavoro));
}

std::optional<PelleRgba> rgbaDi(const QImage& immagine) {
  if (immagine.isNull()) return std::nullopt;
  const QImage rgba = immagine.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  PelleRgba p{QByteArray(), rgba.width(), rgba.height()};
  p.byte.reserve(qsizetype(rgba.width()) * rgba.height() * 4);
  for (int y = 0; y < rgba.height(); ++y)
    p.byte.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), qsizetype(rgba.width()) * 4);
  return p;
}

}  // namespace

MagliaInterna::MagliaInterna(TimerService& timers, Stampatore stampatore)
    : timers_(timers), stampatore_(stampatore ? std::move(stampatore) : Stampatore(stampaSuUnWorker)) {}

MagliaInterna::~MagliaInterna() {
  vivo_.kill();
}

bool MagliaInterna::pronta() const {
  return maglia_ && !maglia_->vuota();
}

bool MagliaInterna::avvolgibile() const {
  return pronta() && maglia_->haTessitura() && !pelle_.isNull();
}

std::optional<QSize> MagliaInterna::misuraPelle() const {
  return pelle_.isNull() ? std::nullopt : std::optional(pelle_.size());
}

std::optional<QSize> MagliaInterna::misuraInPosa() const {
  return disegno_.isNull() ? std::nullopt : std::optional(disegno_.size());
}

const QImage& MagliaInterna::pelleMostrata() const {
  if (!anteprima_.isNull()) return anteprima_;
  if (!pelleCotta_.isNull()) return pelleCotta_;
  return pelle_;
}

PianoAvvolgimentoPtr MagliaInterna::piano() {
  const MagliaGlbPtr mostrata = magliaMostrata();
  if (!mostrata || !(std::min(riquadro_.width(), riquadro_.height()) > 0)) return nullptr;
  if (piano_ && piano_->vale(riquadro_, camera_)) return piano_;
  piano_ = std::make_shared<const PianoAvvolgimento>(mostrata, riquadro_, camera_);
  return piano_;
}

QCoro::Task<bool> MagliaInterna::carica(QString percorso, bool rileggi) {
  if (!rileggi && percorso_ == percorso && pronta()) co_return true;
  const AliveToken vivo = vivo_.token();
  const bool esiste = co_await FileDellaMaglia::esiste(percorso);
  if (!vivo.isAlive()) co_return false;
  if (!esiste) {
    logLine(kArea, QStringLiteral("il file non esiste: ") + percorso);
    co_return false;
  }
  QByteArray byte;
  try {
    byte = co_await FileDellaMaglia::leggi(percorso);
  } catch (...) {
    logCaught(kArea, QStringLiteral("lettura di ") + percorso);
    co_return false;
  }
  if (!vivo.isAlive()) co_return false;
  co_return co_await caricaByte(std::move(byte), std::move(percorso), true);
}

QCoro::Task<bool> MagliaInterna::caricaByte(QByteArray byte, QString percorso, bool rileggi) {
  if (!rileggi && percorso_ == percorso && pronta()) co_return true;
  const AliveToken vivo = vivo_.token();
  auto lavoro = [byte] { return leggiConPelle(byte); };
  Letta letta = co_await runOnWorker(std::move(lavoro));
  if (!vivo.isAlive()) co_return false;
  if (!letta.errore.isEmpty()) {
    logLine(kArea, QStringLiteral("lettura di %1 fallita: %2").arg(percorso, letta.errore));
    co_return false;
  }
  if (letta.maglia->vuota()) {
    logLine(kArea, QStringLiteral("nessun triangolo in ") + percorso);
    co_return false;
  }
  if (!letta.avviso.isEmpty()) logLine(kArea, letta.avviso);
  ++generazione_;
  pelleCotta_ = QImage();
  anteprima_ = QImage();
  maglia_ = letta.maglia;
  magliaInPosa_.reset();
  posaCorpo_ = PosaCorpo::riposo();
  pelle_ = std::move(letta.pelle);
  percorso_ = percorso;
  piano_.reset();
  notifyListeners();
  co_return true;
}

QCoro::Task<bool> MagliaInterna::caricaDalBundle(BodySex sex) {
  const AliveToken vivo = vivo_.token();
  const auto glb = co_await BundledMannequinAsset::glbDelCorpo(sex);
  if (!vivo.isAlive() || !glb) co_return false;
  co_return co_await caricaByte(glb->byte, glb->chiave);
}

std::optional<QString> MagliaInterna::glbAccantoAllUsdz(const QString& percorso) {
  const qsizetype punto = percorso.lastIndexOf(u'.');
  if (percorso.isEmpty() || punto < 0 || punto < percorso.lastIndexOf(u'/')) return std::nullopt;
  return percorso.left(punto) + QStringLiteral(".glb");
}

QString MagliaInterna::nomeProgetto(BodySex sex) {
  return sex == BodySex::female ? QStringLiteral("female") : QStringLiteral("neutral");
}

void MagliaInterna::cambiaVista() {
  piano_.reset();
  sporca();
}

void MagliaInterna::misuraRiquadro(QSizeF misura) {
  if (misura == riquadro_ || !(std::min(misura.width(), misura.height()) > 0)) return;
  if (!std::isfinite(misura.width()) || !std::isfinite(misura.height())) return;
  riquadro_ = misura;
  cambiaVista();
}

void MagliaInterna::impostaCamera(const CameraMaglia& camera) {
  if (!std::isfinite(camera.yaw) || !std::isfinite(camera.pitch) || !std::isfinite(camera.zoom)) return;
  camera_ = camera;
  cambiaVista();
}

void MagliaInterna::ingrandisci(double zoom) {
  camera_ = camera_.conZoom(zoom);
  cambiaVista();
}

void MagliaInterna::gira(double dYaw, double dPitch) {
  camera_ = camera_.gira(dYaw, dPitch);
  cambiaVista();
}

void MagliaInterna::impostaPosaCorpo(const std::optional<PosaCorpo>& posa) {
  const PosaCorpo nuova = posa.value_or(PosaCorpo::riposo());
  if (nuova == posaCorpo_) return;
  posaCorpo_ = nuova;
  magliaInPosa_ = maglia_ && !nuova.identita() ? posaMaglia(maglia_, nuova) : nullptr;
  if (magliaInPosa_ == maglia_) magliaInPosa_.reset();
  cambiaVista();
}

void MagliaInterna::impostaLuce(const LuceMaglia& luce) {
  if (luce_ && *luce_ == luce) return;
  luce_ = luce;
  notifyListeners();
}

bool MagliaInterna::iniziaPosa(const QByteArray& byte) {
  QImage immagine = QImage::fromData(byte);
  if (immagine.isNull()) return false;
  disegno_ = immagine.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  disegnoByte_ = byte;
  ++serieDisegno_;
  posa_ = PosaAvvolgimento();
  sporca();
  return true;
}

void MagliaInterna::muoviPosa(const PosaAvvolgimento& posa) {
  if (!disegnoByte_ || applicando_) return;
  posa_ = posa;
  sporca();
}

void MagliaInterna::chiudiDisegno() {
  disegno_ = QImage();
  disegnoByte_.reset();
  ++serieDisegno_;
}

void MagliaInterna::annulla() {
  chiudiDisegno();
  anteprima_ = QImage();
  notifyListeners();
}

QCoro::Task<bool> MagliaInterna::applica(std::function<QCoro::Task<>()> dopo) {
  if (!disegnoByte_ || !avvolgibile() || applicando_) co_return false;
  const AliveToken vivo = vivo_.token();
  applicando_ = true;
  timer_.cancel();
  sporca_ = false;
  avvolti_.push_back({*disegnoByte_, posa_, camera_, riquadro_, posaCorpo_});
  std::exception_ptr errore;
  try {
    co_await ridipingi();
    if (vivo.isAlive() && dopo) co_await dopo();
  } catch (...) {
    errore = std::current_exception();
  }
  if (!vivo.isAlive()) co_return false;
  applicando_ = false;
  chiudiDisegno();
  notifyListeners();
  if (errore) std::rethrow_exception(errore);
  co_return true;
}

std::vector<Json> MagliaInterna::perIlProgetto() const {
  std::vector<Json> voci;
  for (const AvvolgimentoFatto& a : avvolti_) voci.push_back(a.toJson());
  return voci;
}

QCoro::Task<> MagliaInterna::daProgetto(std::vector<Json> voci) {
  avvolti_.clear();
  for (const Json& voce : voci)
    if (auto a = AvvolgimentoFatto::fromJson(voce)) avvolti_.push_back(std::move(*a));
  co_await ridipingi();
}

QCoro::Task<> MagliaInterna::ridipingi() {
  if (!maglia_ || pelle_.isNull()) co_return;
  const AliveToken vivo = vivo_.token();
  const std::uint64_t mia = ++generazione_;
  // A copy: a load, another re-bake or dispose may change the list while this one waits.
  const std::vector<AvvolgimentoFatto> lista = avvolti_;
  const MagliaGlbPtr base = maglia_;
  QImage corrente = pelle_;
  PosaCorpo ultima = PosaCorpo::riposo();
  MagliaGlbPtr mesh = base;
  for (const AvvolgimentoFatto& a : lista) {
    QImage disegno = QImage::fromData(a.png);
    if (disegno.isNull()) continue;
    if (!(a.ossa == ultima)) {
      if (a.ossa == posaCorpo_ && magliaInPosa_)
        mesh = magliaInPosa_;
      else
        mesh = posaMaglia(base, a.ossa);
      ultima = a.ossa;
    }
    auto piano = std::make_shared<const PianoAvvolgimento>(mesh, a.riq, a.cam);
    std::optional<QImage> stampata = co_await stampatore_(
        disegno.convertToFormat(QImage::Format_ARGB32_Premultiplied), corrente, std::move(piano), a.posa);
    if (!vivo.isAlive() || generazione_ != mia) co_return;
    if (stampata) corrente = std::move(*stampata);
  }
  pelleCotta_ = corrente.cacheKey() == pelle_.cacheKey() ? QImage() : corrente;
  anteprima_ = QImage();
  notifyListeners();
}

void MagliaInterna::sporca() {
  sporca_ = true;
  notifyListeners();
  avviaSePuoi();
}

void MagliaInterna::avviaSePuoi() {
  if (inCorso_ || timer_.isActive() || !sporca_ || isDisposed()) return;
  sporca_ = false;
  inCorso_ = true;
  ++anteprimeAvviate_;
  startUnawaited(kArea, anteprimaViva());
}

QCoro::Task<> MagliaInterna::anteprimaViva() {
  const AliveToken vivo = vivo_.token();
  const auto fine = [this, vivo] {
    if (!vivo.isAlive()) return;
    inCorso_ = false;
    timer_ = timers_.oneShot(kPausaAnteprimaMicros, [this, vivo] {
      if (!vivo.isAlive()) return;
      timer_ = TimerHandle();
      avviaSePuoi();
    });
  };
  const QImage& su = pelleCotta_.isNull() ? pelle_ : pelleCotta_;
  PianoAvvolgimentoPtr p =
      applicando_ || disegno_.isNull() || su.isNull() || !avvolgibile() ? nullptr : piano();
  if (!p) {
    fine();
    co_return;
  }
  const std::uint64_t generazione = generazione_, serie = serieDisegno_;
  std::optional<QImage> immagine;
  try {
    immagine = co_await stampatore_(disegno_, su, std::move(p), posa_);
  } catch (...) {
    if (vivo.isAlive()) fine();
    throw;
  }
  if (!vivo.isAlive()) co_return;
  if (immagine && !applicando_ && serie == serieDisegno_) {
    if (generazione == generazione_) {
      anteprima_ = std::move(*immagine);
      notifyListeners();
    } else {
      // Printed on a skin or mesh since replaced: the design is printed again on the new one.
      sporca_ = true;
    }
  }
  fine();
}

std::optional<PelleRgba> MagliaInterna::pelleRgba() const {
  return rgbaDi(pelleCotta_);
}

std::optional<PelleRgba> MagliaInterna::pelleFissataRgba() const {
  return rgbaDi(pelleCotta_.isNull() ? pelle_ : pelleCotta_);
}

void MagliaInterna::dispose() {
  timer_.cancel();
  chiudiDisegno();
  pelle_ = QImage();
  pelleCotta_ = QImage();
  anteprima_ = QImage();
  ++generazione_;
  vivo_.kill();
  ChangeNotifier::dispose();
}

}  // namespace orv::ui

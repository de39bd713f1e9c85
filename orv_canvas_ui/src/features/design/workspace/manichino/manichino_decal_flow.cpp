#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_decal_flow.h"

#include <exception>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/stencil_usdz_controller.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

namespace {

constexpr auto kAreaDelDecal = QStringView(u"[manichino] ");

void registraDelDecal(const QString& riga) {
  Logger::instance().print(riga);
}

QString testoDelDecal(const char* chiave) {
  return S::current()->t(QString::fromLatin1(chiave));
}

}  // namespace

ManichinoDecalFlow::ManichinoDecalFlow(TimerService& timers, Ganci ganci)
    : timers_(timers), ganci_(std::move(ganci)) {}

ManichinoDecalFlow::~ManichinoDecalFlow() {
  vivo_.kill();
}

void ManichinoDecalFlow::_azzeraCamera(ManichinoMotherZone zona) {
  startUnawaited(kAreaDelDecal, ganci_.vista(zona).resetCamera());
}

// --- choosing -----------------------------------------------------------------------------

QCoro::Task<> ManichinoDecalFlow::_pickDecalForActiveZone() {
  const AliveToken vivo = vivo_.token();
  const std::optional<QByteArray> bytes = co_await ganci_.scegliFoto();
  if (!vivo || !bytes) co_return;
  const ManichinoMotherZone zona = ganci_.zonaAttiva();
  opacitaDecal_ = kOpacitaIniziale;
  const bool proiettato = co_await ganci_.pittore(zona).ensureBake();
  if (!vivo) co_return;
  StencilUsdzController& vista = ganci_.vista(zona);
  co_await vista.resetCamera();
  if (!vivo) co_return;
  if (proiettato) {
    co_await vista.setContinuousRendering(true);
    if (!vivo) co_return;
  }
  decalBytes_ = *bytes;
  zonaDecal_ = zona;
  decalAttivo_ = true;
  decalProiettato_ = proiettato;
  ganci_.aggiorna();
  co_await vista.resetCamera();
  if (!vivo) co_return;
  if (proiettato) {
    bakeRichiesto_ = true;
    _maybeStartDecalBake();
  }
}

// --- the throttled preview ----------------------------------------------------------------

void ManichinoDecalFlow::_maybeStartDecalBake() {
  if (!decalProiettato_ || !decalAttivo_ || !bakeRichiesto_ || bakeInCorso_ || timerBake_.isActive()) return;
  if (!zonaDecal_ || !decalBytes_) return;
  bakeRichiesto_ = false;
  bakeInCorso_ = true;
  const ManichinoMotherZone zona = *zonaDecal_;
  const QByteArray bytes = *decalBytes_;
  const double opacita = opacitaDecal_;
  startUnawaited(kAreaDelDecal, bakeFuturo_.run([this, zona, bytes, opacita] {
    return _bakeDellAnteprima(zona, bytes, opacita);
  }));
}

QCoro::Task<bool> ManichinoDecalFlow::_bakeDellAnteprima(ManichinoMotherZone zona, QByteArray bytes,
                                                         double opacita) {
  const AliveToken vivo = vivo_.token();
  bool riuscito = false;
  try {
    riuscito = co_await ganci_.pittore(zona).previewDecal(std::move(bytes), opacita);
  } catch (const std::exception& e) {
    registraDelDecal(QStringLiteral("ZR Design decal preview: ") + QString::fromUtf8(e.what()));
  }
  if (!vivo) co_return riuscito;
  bakeInCorso_ = false;
  timerBake_ = timers_.oneShot(kPausaBakeMicros, [this, vivo] {
    if (!vivo) return;
    timerBake_ = TimerHandle{};
    _maybeStartDecalBake();
  });
  if (!riuscito) _fallBackToBillboardPreview(zona);
  co_return riuscito;
}

void ManichinoDecalFlow::_fallBackToBillboardPreview(ManichinoMotherZone zona) {
  if (!decalProiettato_ || !decalAttivo_ || zonaDecal_ != zona) return;
  decalProiettato_ = false;
  _stopDecalBake();
  _azzeraCamera(zona);
  ganci_.aggiorna();
}

void ManichinoDecalFlow::_stopDecalBake() {
  timerBake_.cancel();
  timerBake_ = TimerHandle{};
  bakeRichiesto_ = false;
}

QCoro::Task<> ManichinoDecalFlow::_drainDecalBake() {
  const AliveToken vivo = vivo_.token();
  bakeRichiesto_ = false;
  if (bakeFuturo_.running()) {
    try {
      co_await bakeFuturo_.run([]() -> QCoro::Task<bool> { co_return false; });
    } catch (const std::exception&) {
      // The preview's bake is only waited out before the decal is applied or dropped: its
      // failure stops neither.
      logCaught(kAreaDelDecal, QStringLiteral("decal preview bake"));
    }
    if (!vivo) co_return;
  }
  _stopDecalBake();
}

// --- the bar's commands -------------------------------------------------------------------

void ManichinoDecalFlow::_setDecalOpacity(double opacita) {
  if (MagliaInterna* maglia = ganci_.magliaInPosa ? ganci_.magliaInPosa() : nullptr) {
    opacitaDecal_ = opacita;
    maglia->muoviPosa(maglia->posa().copia(std::nullopt, std::nullopt, std::nullopt, std::nullopt, opacita));
    return;
  }
  if (!zonaDecal_ || !decalBytes_) return;
  opacitaDecal_ = opacita;
  ganci_.aggiorna();
  if (decalProiettato_) {
    bakeRichiesto_ = true;
    _maybeStartDecalBake();
  } else {
    _azzeraCamera(*zonaDecal_);
  }
}

QCoro::Task<> ManichinoDecalFlow::_applyDecal() {
  const AliveToken vivo = vivo_.token();
  if (MagliaInterna* maglia = ganci_.magliaInPosa ? ganci_.magliaInPosa() : nullptr) {
    auto chiudi = ganci_.chiudiPosaSulNativo;
    const bool applicato = co_await maglia->applica([chiudi, maglia]() -> QCoro::Task<> {
      if (chiudi) co_await chiudi(*maglia);
    });
    if (vivo && applicato) co_await ganci_.salvaSessione();
    co_return;
  }
  if (applicandoDecal_) co_return;
  if (!zonaDecal_ || !decalBytes_) {
    _dismissDecal();
    co_return;
  }
  const ManichinoMotherZone zona = *zonaDecal_;
  const QByteArray bytes = *decalBytes_;
  const bool proiettato = decalProiettato_;
  co_await _drainDecalBake();
  if (!vivo) co_return;
  ManichinoUvPaintController& pittore = ganci_.pittore(zona);
  std::optional<ManichinoUvImage> immagine;
  try {
    // Two awaits in one conditional expression are not safe with every compiler.
    if (proiettato)
      immagine = co_await pittore.commitDecal(bytes, opacitaDecal_);
    else
      immagine = co_await pittore.bakeCurrentDecal(bytes, opacitaDecal_);
  } catch (const std::exception& e) {
    registraDelDecal(QStringLiteral("ZR Design decal apply: ") + QString::fromUtf8(e.what()));
    immagine.reset();
  }
  if (!vivo) co_return;
  if (!immagine) {
    // The decal stays pending: the user may try again or cancel.
    ganci_.avvisoErrore(testoDelDecal("workspace.manichino_decal_failed"));
    co_return;
  }
  const QString nome = testoDelDecal("workspace.manichino_image_layer") + QLatin1Char(' ') +
                       QString::number(pittore.immagini().size());
  pittore.legaUltimaImmagine(ganci_.aggiungiLivello(zona, nome));
  _azzeraCamera(zona);
  applicandoDecal_ = true;
  ganci_.aggiorna();
  co_await ganci_.salvaSessione();
  if (!vivo) co_return;
  applicandoDecal_ = false;
  _dismissDecal();
}

QCoro::Task<> ManichinoDecalFlow::_cancelDecal() {
  const AliveToken vivo = vivo_.token();
  if (MagliaInterna* maglia = ganci_.magliaInPosa ? ganci_.magliaInPosa() : nullptr) {
    if (ganci_.lasciaPosaSulNativo) ganci_.lasciaPosaSulNativo(*maglia);
    maglia->annulla();
    co_return;
  }
  const std::optional<ManichinoMotherZone> zona = zonaDecal_;
  const bool proiettato = decalProiettato_;
  co_await _drainDecalBake();
  if (!vivo) co_return;
  if (zona) {
    if (proiettato) {
      co_await ganci_.pittore(*zona).resetPreview();
      if (!vivo) co_return;
    }
    _azzeraCamera(*zona);
  }
  _dismissDecal();
}

void ManichinoDecalFlow::_dismissDecal() {
  _stopDecalBake();
  if (zonaDecal_) startUnawaited(kAreaDelDecal, ganci_.vista(*zonaDecal_).setContinuousRendering(false));
  decalAttivo_ = false;
  zonaDecal_.reset();
  decalBytes_.reset();
  decalProiettato_ = false;
  ganci_.aggiorna();
  if (ganci_.riapplicaModi) ganci_.riapplicaModi();
}

}  // namespace orv::ui

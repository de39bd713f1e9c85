// The extract button's menu and its ways off the body: the UV layout and a measured piece
// of a photo go to the editor at their size in millimetres; the stencil entry hands over
// to the workspace's stencil tool for the body.

#include <qcoro/qcorofuture.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_extract_menu.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_extract_overlay.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_extract.h"
#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/stencil_usdz_controller.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/src/widgets/scegli_foto.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kAttesaDelQuadroMicros = 50'000;

// The waiting dialog's content: a 44 × 44 turning arc, stroke 3, in the accent colour.
class AttesaDelloSviluppo final : public QWidget {
 public:
  explicit AttesaDelloSviluppo(QColor accent) : accent_(accent) {
    setObjectName(QStringLiteral("estrai-attesa"));
    setFixedSize(44, 44);
    giro_.setInterval(16);
    QObject::connect(&giro_, &QTimer::timeout, this, [this] {
      angolo_ = (angolo_ + 12) % 360;
      update();
    });
    giro_.start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(accent_, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(1.5, 1.5, 41, 41), -angolo_ * 16, 270 * 16);
  }

 private:
  QColor accent_;
  QTimer giro_;
  int angolo_ = 0;
};

}  // namespace

bool ManichinoCraftCanvas::sviluppoUvOfferto() const {
  // A native view is never ready here: the layout comes from the in-process body view.
  return activeBody().pronta();
}

QCoro::Task<> ManichinoCraftCanvas::_openExtract() {
  const AliveToken vivo = vivo_.token();
  const std::optional<AzioneEstrai> scelta = co_await scegliAzioneEstrai(
      this, sviluppoUvOfferto(), QColor::fromRgba(kManichinoAccent), servizi_.haptics);
  if (!vivo.isAlive() || !scelta) co_return;
  switch (*scelta) {
    case AzioneEstrai::uv:
      co_await _extractUvLayout();
      break;
    case AzioneEstrai::foto:
      co_await _openPhotoExtract();
      break;
    case AzioneEstrai::stencil: {
      const std::shared_ptr<DesignScreenBridge> bridge = servizi_.container.read(designScreenBridgeProvider);
      const std::function<void()> chiudi = onClose_;
      if (chiudi) chiudi();
      if (bridge && bridge->openStencilToolOnBody) bridge->openStencilToolOnBody();
      break;
    }
  }
}

QCoro::Task<> ManichinoCraftCanvas::_extractUvLayout() {
  const AliveToken vivo = vivo_.token();
  const ManichinoMotherZone zone = activeZone_;
  auto chiudiAttesa = std::make_shared<CanvasDialogClose<bool>>();
  CanvasDialogOptions opzioni;
  opzioni.barrierDismissible = false;
  const QColor accent = QColor::fromRgba(kManichinoAccent);
  startUnawaited(u"[manichino] ", showCanvasDialog<bool>(
                                      this,
                                      [&](CanvasDialogClose<bool> close) -> QWidget* {
                                        *chiudiAttesa = std::move(close);
                                        return new AttesaDelloSviluppo(accent);
                                      },
                                      opzioni));
  const auto fineAttesa = [chiudiAttesa] {
    if (*chiudiAttesa) (*chiudiAttesa)(std::nullopt);
  };
  // One frame for the dialog to show before the layout takes the thread.
  co_await endOfFrame(servizi_.frames, servizi_.timers, kAttesaDelQuadroMicros);
  if (!vivo.isAlive()) {
    fineAttesa();
    co_return;
  }
  std::optional<UvLayoutImage> sviluppo;
  try {
    MagliaInterna& corpo = zone == ManichinoMotherZone::rig ? *rigBody_ : *meshBody_;
    if (corpo.pronta()) {
      sviluppo = sviluppoUvDelCorpo(corpo, uvForZone(zone).motoreTela.value());
    } else {
      sviluppo = co_await buildUvLayoutImage(viewForZone(zone));
    }
  } catch (const std::exception& e) {
    Logger::instance().print(QStringLiteral("ZR Design: manichino_sviluppo_uv_fallito: ") +
                             QString::fromUtf8(e.what()));
    sviluppo.reset();
  }
  fineAttesa();
  if (!vivo.isAlive()) co_return;
  if (!sviluppo) {
    mostraAvviso(this, S::current()->t(QStringLiteral("design.layer_flatten_failed")),
                 AvvisoOpzioni::diErrore());
    co_return;
  }
  const QString nome = QStringLiteral("UV ") +
                       (zone == ManichinoMotherZone::mesh ? QStringLiteral("mesh") : QStringLiteral("rig"));
  co_await consegnaAllEditor(sviluppo->png, misuraDelloSviluppoMm(*sviluppo), nome);
}

QCoro::Task<> ManichinoCraftCanvas::_openPhotoExtract() {
  const AliveToken vivo = vivo_.token();
  std::shared_ptr<const QImage> foto = meshPhoto_ ? meshPhoto_ : meshOverlay_;
  if (!foto) {
    const std::optional<PickedFile> scelta =
        co_await scegliFoto(servizi_.container, SorgenteFoto::galleria,
                            OpzioniFoto{.imageQuality = 100, .maxWidth = std::nullopt});
    if (!scelta || !vivo.isAlive()) co_return;
    std::optional<QImage> quadro;
    try {
      quadro = decodificaPrimoQuadro(byteDellaFoto(*scelta));
    } catch (const std::exception&) {
      quadro.reset();
    }
    if (!quadro || !vivo.isAlive()) co_return;
    foto = std::make_shared<const QImage>(std::move(*quadro));
  }
  if (!vivo.isAlive()) co_return;
  struct Pezzo {
    QByteArray png;
    QSizeF mm;
  };
  auto pezzo = std::make_shared<std::optional<Pezzo>>();
  // `foto` lives in this frame until the dialog that reads it has answered.
  const std::optional<bool> messo =
      co_await showCanvasDialog<bool>(this, [&](CanvasDialogClose<bool> close) -> QWidget* {
        auto* overlay = new ManichinoExtractOverlay(
            *foto, [close] { close(std::nullopt); },
            [close, pezzo](const QByteArray& png, double widthMm, double heightMm) {
              *pezzo = Pezzo{png, QSizeF(widthMm, heightMm)};
              close(true);
            });
        if (const QWidget* finestra = window())
          overlay->setMaximumHeight(std::max(240, finestra->height() - 48));
        return overlay;
      });
  if (!messo || !*pezzo || !vivo.isAlive()) co_return;
  co_await consegnaAllEditor((*pezzo)->png, (*pezzo)->mm,
                             S::current()->t(QStringLiteral("workspace.extract_layer_name")));
}

QCoro::Task<bool> ManichinoCraftCanvas::consegnaAllEditor(QByteArray png, QSizeF mm, QString nome) {
  // Everything the end needs is copied first: a successful add switches the workspace to the
  // editor, which may take this section down meanwhile.
  const AliveToken vivo = vivo_.token();
  const QPointer<PortaAvvisi> porta = PortaAvvisi::nearest(this);
  const std::function<void()> chiudi = onClose_;
  const std::shared_ptr<DesignScreenBridge> bridge = servizi_.container.read(designScreenBridgeProvider);
  bool aggiunto = false;
  if (bridge && bridge->addImageAtSizeMmFromPngBytes) {
    aggiunto = co_await bridge->addImageAtSizeMmFromPngBytes(png, nome, mm.width(), mm.height(), false,
                                                             std::nullopt);
  }
  if (!aggiunto) {
    // Nothing reached the editor: the section stays open with the work still on it.
    if (vivo.isAlive())
      mostraAvviso(this, S::current()->t(QStringLiteral("workspace.estrai_non_aggiunto")),
                   AvvisoOpzioni::diErrore());
    co_return false;
  }
  if (porta) porta->mostra(S::current()->t(QStringLiteral("design.added_to_canvas")), {});
  if (chiudi) chiudi();
  co_return true;
}

}  // namespace orv::ui

// How a client's body comes in: the chooser, then the stencil camera in its 3D scan mode
// (the finished scan comes back through the mesh job) or four photos measured by hand,
// which become client-photo reference layers.

#include <QImage>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_dentro_la_linea.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/mannequin/corpo_del_cliente_popup.h"
#include "orv_canvas_ui/src/features/mannequin/corpo_manuale_popup.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "platform/src/async.h"

namespace orv::ui {

QCoro::Task<> DesignScreenCorpo3d::_apriCorpoDelCliente() {
  DesignScreenState& s = s_;
  QWidget* contesto = s._screenWidget.data();
  if (!contesto) co_return;
  Haptics* haptics = &s._haptics();
  const AliveToken vivo = s._aliveToken();
  // Named first: a closure made inside a co_await expression is destroyed twice by g++ 12.
  const std::function<QWidget*(CanvasDialogClose<QString>)> popup =
      [haptics](CanvasDialogClose<QString> chiudi) {
        return static_cast<QWidget*>(
            new CorpoDelClientePopup([chiudi](const QString& c) { chiudi(c); }, haptics));
      };
  QFuture<std::optional<QString>> risposta = showCanvasDialog<QString>(contesto, popup);
  const std::optional<QString> scelta = co_await std::move(risposta);
  if (!scelta || !vivo.isAlive() || !s._mounted()) co_return;
  if (*scelta == QLatin1String(CorpoDelClientePopup::kScansiona)) {
    DesignScreenCorpo3d(s)._apriScansioneCorpo();
  } else if (*scelta == QLatin1String(CorpoDelClientePopup::kManuale)) {
    QCoro::Task<> manuale = DesignScreenCorpo3d(s)._apriCorpoManuale();
    co_await std::move(manuale);
  }
}

void DesignScreenCorpo3d::_apriScansioneCorpo() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  container->notifier(preferredStencilCameraModeProvider)->setState(QStringLiteral("scan3d"));
  container->notifier(stencilLiveCameraProvider)->setState(true);
}

QCoro::Task<> DesignScreenCorpo3d::_apriCorpoManuale() {
  DesignScreenState& s = s_;
  QWidget* contesto = s._screenWidget.data();
  ProviderContainer* container = s._container();
  if (!contesto || !container || container->isDisposed()) co_return;
  const AliveToken vivo = s._aliveToken();
  CanvasDialogOptions opzioni;
  opzioni.barrierDismissible = false;
  const std::function<QWidget*(CanvasDialogClose<std::vector<FotoManuale>>)> popup =
      [container](CanvasDialogClose<std::vector<FotoManuale>> chiudi) {
        return static_cast<QWidget*>(new CorpoManualePopup(
            *container, [chiudi](std::vector<FotoManuale> f) { chiudi(std::move(f)); },
            [chiudi] { chiudi(std::nullopt); }));
      };
  QFuture<std::optional<std::vector<FotoManuale>>> risposta =
      showCanvasDialog<std::vector<FotoManuale>>(contesto, popup, opzioni);
  const std::optional<std::vector<FotoManuale>> foto = co_await std::move(risposta);
  if (!vivo.isAlive() || !s._mounted() || !foto || foto->empty()) co_return;
  std::vector<QImage> immagini;
  for (const FotoManuale& f : *foto) {
    QImage immagine = QImage::fromData(f.byte);
    if (immagine.isNull()) {
      DesignScreenCorpo3d(s)._corpo3dNonSiApre();
      co_return;
    }
    immagini.push_back(std::move(immagine));
  }
  CanvasStateAccessors a(s);
  for (std::size_t i = 0; i < foto->size(); ++i) {
    const FotoManuale& f = (*foto)[i];
    const QString nome = nomeDelLato(f.lato);
    const DesignLayerListPtr prima = a._docLayers();
    const std::size_t immaginiPrima = _immaginiDelFoglio(*prima);
    DesignScreenLayersTyped(s)._importExtractedTattooMm(immagini[i], nome, f.larghezzaMm, f.altezzaMm);
    const DesignLayerListPtr dopo = a._docLayers();
    const int attivo = a._docActiveLayerIdx();
    if (dopo != prima || _immaginiDelFoglio(*dopo) <= immaginiPrima || attivo < 0 ||
        attivo >= int(dopo->length()))
      continue;
    DesignScreenDentroLaLinea(s)._cambiaLivello((*dopo)[std::size_t(attivo)]->id, [nome](DesignLayer& l) {
      l.name = nome;
      l.layerKind = DesignLayerKind::clientPhoto;
      l.isReferenceLayer = true;
    });
  }
  DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.corpo3d_manuale_fatto")), 3, true);
}

}  // namespace orv::ui

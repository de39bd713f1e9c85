#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_tools.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_analizza_forme.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_estimate.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_foto_finale.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_genera_chrome.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_modifica.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_griglia_deformazione.h"

#include <QCoreApplication>
#include <QImage>
#include <QPromise>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_import.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_stencil_su_misura.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_portfolio.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simulation.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_testo_uno_alla_volta.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

QFuture<Status> flushAndTell(DesignScreenState* state, AliveToken alive) {
  auto promise = std::make_shared<QPromise<Status>>();
  promise->start();
  DesignScreenDrafts(*state)
      ._flushDraftAutoSave()
      .then(QCoreApplication::instance(),
            [state, alive, promise] {
              Status outcome = Status::success();
              if (alive.isAlive() && state->_saveFailure.value())
                outcome = state->_saveFailure.value()->status;
              promise->addResult(outcome);
              promise->finish();
            })
      .onCanceled(QCoreApplication::instance(), [promise] {
        // A save cut short (the editor went while its thumbnail was drawn) still answers.
        promise->addResult(Status::failure(QStringLiteral("the save was interrupted")));
        promise->finish();
      });
  return promise->future();
}

// Decodes the picture off the user-interface thread, then hands it to `place`; an editor gone
// meanwhile, or bytes that are no picture, place nothing. The future ends either way and
// answers whether the picture was placed.
QCoro::Task<> decodeAndPlace(AliveToken alive, QByteArray png, std::function<void(const QImage&)> place,
                             std::shared_ptr<QPromise<bool>> done) {
  auto decode = [png] { return QImage::fromData(png); };
  const QImage image = co_await runOnWorker(std::move(decode));
  const bool placed = alive.isAlive() && !image.isNull();
  if (placed) place(image);
  done->addResult(placed);
  done->finish();
}

QFuture<bool> placePng(const AliveToken& alive, QByteArray png, std::function<void(const QImage&)> place) {
  auto done = std::make_shared<QPromise<bool>>();
  done->start();
  QFuture<bool> future = done->future();
  if (alive.isAlive()) {
    decodeAndPlace(alive, std::move(png), std::move(place), done);
  } else {
    done->addResult(false);
    done->finish();
  }
  return future;
}

// The picture imported as the gallery's photos are, answered through a future that ends
// either way.
QCoro::Task<> importAndFinish(DesignScreenState* state, AliveToken alive, QByteArray bytes,
                              ImagePlacement placement, std::shared_ptr<QPromise<void>> done) {
  if (alive.isAlive())
    co_await DesignScreenImageImport(*state)._importaImmagine(std::move(bytes), std::move(placement));
  done->finish();
}

QFuture<void> importPicture(DesignScreenState* state, const AliveToken& alive, QByteArray bytes,
                            ImagePlacement placement) {
  auto done = std::make_shared<QPromise<void>>();
  done->start();
  QFuture<void> future = done->future();
  startUnawaited(u"ZR Design: ", importAndFinish(state, alive, std::move(bytes), std::move(placement), done));
  return future;
}

// The task's answer, none when it fails, handed to the promise.
template <typename T>
QCoro::Task<void> answerWith(QCoro::Task<T> task, std::shared_ptr<QPromise<T>> promise) {
  T out{};
  try {
    out = co_await std::move(task);
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("workspace request failed, answered with none"));
  }
  promise->addResult(std::move(out));
  promise->finish();
}

// The task `start` makes, answered through a future; none at once when the editor went.
template <typename T, typename Start>
QFuture<T> answerWhileAlive(const AliveToken& alive, Start start) {
  auto answer = std::make_shared<QPromise<T>>();
  answer->start();
  QFuture<T> future = answer->future();
  if (alive.isAlive()) {
    startUnawaited(u"ZR Design: ", answerWith(start(), answer));
  } else {
    answer->addResult(T{});
    answer->finish();
  }
  return future;
}

}  // namespace

void DesignScreenWorkspaceBridge::_registerWorkspaceBridge() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  const std::shared_ptr<DesignScreenBridge> bridge = container->read(designScreenBridgeProvider);
  if (bridge->prendiPossesso(s_._identity())) {
    Logger::instance().print(
        QStringLiteral("[design_screen] DOPPIO EDITOR: il bridge era già di un altro editor vivo "
                       "(DesignScreenState). Il nuovo lo "
                       "prende AZZERANDO le closure del precedente, ma un secondo editor sopra al primo è un "
                       "difetto dell'host."));
    SessionSentinel::breadcrumb(QStringLiteral("editor.doppio_mount"));
  }
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge->flushDraftAutoSave = [state, alive]() -> QFuture<Status> {
    if (!alive.isAlive()) return QtFuture::makeReadyFuture(Status::success());
    return flushAndTell(state, alive);
  };
  bridge->panViewportToScenePoint = [state, alive](QPointF scenePoint, std::optional<double> scala) {
    if (alive.isAlive()) DesignScreenBridgeZones(*state)._panViewportToScenePoint(scenePoint, scala);
  };
  bridge->activateMotherZoneSheet = [state, alive](WorkspaceMegaSection section) {
    if (alive.isAlive()) DesignScreenBridgeZones(*state)._activateMotherZoneSheet(section);
  };
  bridge->undoLast = [state, alive] {
    if (alive.isAlive()) DesignScreenLayersMgmt(*state)._undoLast();
  };
  bridge->redoLast = [state, alive] {
    if (alive.isAlive()) DesignScreenLayersMgmt(*state)._redoLast();
  };
  bridge->shareFloatingSheet = [state, alive](int sheetIndex) {
    if (alive.isAlive()) DesignScreenShare(*state)._shareFloatingSheet(sheetIndex);
  };
  bridge->openShareDialog = [state, alive](WorkspaceMegaSection section) {
    if (alive.isAlive()) DesignScreenShare(*state)._openShareDialog(section);
  };
  bridge->openShareDialogForSectionName = [state, alive](const QString& section) {
    if (alive.isAlive())
      DesignScreenShare(*state)._openShareDialog(DesignScreenBridgeZones::_sectionForName(section), true);
  };
  bridge->saveToPortfolio = [state, alive] {
    if (alive.isAlive()) DesignScreenSettingsPortfolio(*state)._saveToPortfolio();
  };
  bridge->applyDocSizeMm = [state, alive](double widthMm, double heightMm) {
    if (alive.isAlive()) DesignScreenPreferences(*state)._applyDocSizeMm(widthMm, heightMm);
  };
  bridge->setEssentialUi = [state, alive](bool on) {
    if (alive.isAlive()) DesignScreenPreferences(*state)._setEssentialUi(on);
  };
  bridge->syncEditorSettings = [state, alive] {
    if (alive.isAlive()) DesignScreenWorkspaceBridge(*state)._syncEditorSettingsToBridge();
  };
  bridge->activeSheetCraftOrigin = [state, alive](QSizeF viewSize) {
    return alive.isAlive() ? DesignScreenFloatingSheets(*state)._activeSheetCraftOrigin(viewSize) : QPointF();
  };
  bridge->traslaViewportDiSchermo = [state, alive](QPointF delta) {
    if (alive.isAlive()) DesignScreenBridgeZones(*state)._traslaViewportDiSchermo(delta);
  };
  bridge->applyMotherPaperTier = [state, alive](WorkspaceMegaSection section, const QString& tier) {
    if (alive.isAlive()) DesignScreenFloatingSheets(*state)._applyMotherPaperTier(section, tier);
  };
  // New measuring lines are 1 to 16 wide; the measure sidebar shows the width.
  bridge->setMeasureLineWidth = [state, alive](double t) {
    if (!alive.isAlive()) return;
    state->_measureLineWidth = 1 + 15 * std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0);
    state->_canvasRepaintTick->setValue(state->_canvasRepaintTick->value() + 1);
    state->_overlayRepaintTick.setValue(state->_overlayRepaintTick.value() + 1);
  };
  bridge->addDraftLayerFromPngBytes = [state, alive](const QByteArray& png,
                                                     const std::optional<QString>& name,
                                                     const std::optional<QString>& url) {
    return importPicture(state, alive, png, {.name = name, .url = url});
  };
  bridge->addImagesFromGallery = [state, alive] {
    if (!alive.isAlive()) return;
    switch (const WorkspaceMegaSection section = state->_workspaceSection()) {
      case WorkspaceMegaSection::editor:
      case WorkspaceMegaSection::stencil:
      case WorkspaceMegaSection::genera:
      case WorkspaceMegaSection::testo:
      case WorkspaceMegaSection::simulazione:
        DesignScreenBridgeZones(*state)._focusMotherZoneSheet(section);
        break;
      default:
        break;
    }
    startUnawaited(u"ZR Design: ", DesignScreenImageImport(*state)._addImagesFromGallery());
  };
  bridge->editSelectionCurves = [state, alive] {
    if (alive.isAlive())
      DesignScreenImageRasterEdit(*state)._onSelectionRasterMode(SelectionRasterMode::curves);
  };
  bridge->openHandStencil = [state, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenFotoPro(*state)._stencilManoApri());
  };
  bridge->simpleHandStencil = [state, alive](const QString& preset, double detail) {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ", DesignScreenFotoPro(*state)._stencilManoSemplice(preset, detail));
  };
  bridge->exportStencilPdf = [state, alive](bool mirrored) {
    if (!alive.isAlive()) return;
    // A selected image prints alone, on the paper of the sheet that holds it.
    std::optional<StencilSoloImmagine> solo;
    if (const std::optional<QString> id = state->_doc().selectedImageId()) {
      if (const std::optional<ImageOwner> owner = DesignScreenImageHelpers(*state)._findImageOwner(*id))
        solo = StencilSoloImmagine{*id, owner->sheet};
    }
    startUnawaited(u"ZR Design: ", DesignScreenSettingsStencil(*state)._exportStencilTilesZip(
                                       QStringLiteral("pdf"), state->_workspaceSection(), mirrored, solo));
  };
  bridge->stencilToSizeSource = [state, alive](bool dallaFoto) {
    return answerWhileAlive<std::optional<StencilToSizeSource>>(
        alive, [&] { return DesignScreenStencilSuMisura(*state)._stencilSuMisuraSorgente(dallaFoto); });
  };
  bridge->stencilToSizeSourceFromPhoto = [state, alive] {
    return answerWhileAlive<std::optional<StencilToSizeSource>>(
        alive, [&] { return DesignScreenStencilSuMisura(*state)._stencilSuMisuraSorgente(true); });
  };
  bridge->stencilToSizeBodyGirths = [state, alive] {
    return answerWhileAlive<std::optional<std::vector<GiroMisurato>>>(
        alive, [&] { return DesignScreenStencilSuMisura(*state)._stencilSuMisuraGiriDalCorpo(); });
  };
  bridge->stencilToSizeInSheet = [state, alive](const QImage& image, QSizeF cm) {
    if (alive.isAlive()) DesignScreenStencilSuMisura(*state)._stencilSuMisuraNelFoglio(image, cm);
  };
  bridge->applyStencilWithParams = [state, alive](double weight, double realism, ImageGenTier tier) {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ",
                     DesignScreenAiTools(*state)._applyStencilWithParams(tier, weight, realism));
  };
  bridge->applyStencil = [state, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenAiTools(*state)._applyStencil());
  };
  bridge->applyVariantWithParams = [state, alive](ImageGenTier tier, const QString& prompt, double strength) {
    if (alive.isAlive())
      startUnawaited(
          u"ZR Design: ",
          DesignScreenAiTools(*state)._applyVarianteWithParams(
              tier, prompt.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(prompt), strength));
  };
  bridge->applyVariant = [state, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenAiTools(*state)._applyVariante());
  };
  bridge->applyReferenceWithQuality = [state, alive](ImageGenTier tier) {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ", DesignScreenAiTools(*state)._applyReferenceWithQuality(tier));
  };
  bridge->addImageAtSizeMmFromPngBytes =
      [state, alive](const QByteArray& png, const std::optional<QString>& name, double widthMm,
                     double heightMm, bool artoSteso, const std::optional<ArtoConoCm>& artoCono) {
        return placePng(alive, png, [=](const QImage& image) {
          DesignScreenLayersTyped(*state)._importExtractedTattooMm(image, name, widthMm, heightMm, artoSteso,
                                                                   artoCono);
        });
      };
  registerTextCommands(*bridge);
  DesignScreenGeneraChrome(s_)._registerGeneraChrome(*bridge);
  DesignScreenEstimate(s_)._registerEstimateChrome(*bridge);
  DesignScreenAnalizzaForme(s_)._registerAnalizzaForme(*bridge);
  DesignScreenFotoFinale(s_)._registerFotoFinale(*bridge);
  DesignScreenComponi(s_)._registerComponiChrome(*bridge);
  DesignScreenModifica(s_)._registerModificaChrome(*bridge);
  bridge->zoneCanvasSize = s_._sheetPaintSize;
  DesignScreenToolbarCommands(s_)._registerToolbarCommands(*bridge);
  DesignScreenGrigliaDeformazione(s_)._registerGridCommands(*bridge);
  _syncEditorSettingsToBridge(bridge);
  DesignScreenSimulation(s_)._syncSimulationBridgeFields(*bridge);
  _pubblicaWorkspaceBridge();
}

void DesignScreenWorkspaceBridge::registerTextCommands(DesignScreenBridge& bridge) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto text = [state, alive](void (DesignScreenUtils::*step)()) {
    return [state, alive, step] {
      if (alive.isAlive()) (DesignScreenUtils(*state).*step)();
    };
  };
  bridge.armTextAddMode = text(&DesignScreenUtils::_armTextAddMode);
  bridge.disarmTextAddMode = text(&DesignScreenUtils::_disarmTextAddMode);
  bridge.chiudiModificaTestoInCanvas = text(&DesignScreenUtils::_chiudiModificaTestoInCanvas);
  bridge.concludiTestoSelezionato = [state, alive] {
    if (alive.isAlive()) DesignScreenTestoUnoAllaVolta(*state)._concludiTestoSelezionato();
  };
  bridge.eliminaTestoSelezionato = [state, alive] {
    if (alive.isAlive()) DesignScreenTestoUnoAllaVolta(*state)._eliminaTestoSelezionato();
  };
  bridge.rasterizeTextLayerById = [state, alive](const QString& layerId) {
    if (alive.isAlive()) DesignScreenUtils(*state)._rasterizeTextLayerById(layerId);
  };
}

void DesignScreenWorkspaceBridge::_pubblicaWorkspaceBridge() {
  ProviderContainer* container = s_._container();
  if (!container) return;
  s_._frames().addPostFrameCallback([container, alive = s_._aliveToken()] {
    if (!alive.isAlive() || container->isDisposed()) return;
    const auto notifier = container->notifier(designScreenBridgeProvider);
    notifier->republish(notifier->state());
  });
  s_._frames().scheduleFrame();
}

void DesignScreenWorkspaceBridge::_clearWorkspaceBridge() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  const std::shared_ptr<DesignScreenBridge> bridge = container->read(designScreenBridgeProvider);
  if (!bridge->haPossessore() || bridge->possedutoDa(s_._identity())) {
    container->invalidate(designScreenBridgeProvider);
    return;
  }
  Logger::instance().print(QStringLiteral(
      "[design_screen] bridge di un altro editor vivo: invalidazione saltata allo smontaggio di questo."));
}

}  // namespace orv::ui

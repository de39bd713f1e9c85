#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/mannequin/corpo_manuale_popup.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "platform/testing/fake_file_picker.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

using orv::testing::waitUntil;

// An editor in a shown window, its dialogs over it, on a 210 mm page drawn 840 px wide (4 px
// per mm) with one drawn layer; photos come from a picker that answers queued files.
struct EditorConFoto {
  ManualTimerService timers{1'000'000'000};
  orv::testing::FakeFilePicker picker;
  ProviderContainer container{
      std::vector<ProviderOverride>{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{}),
                                    filePickerProvider.overrideWithValue(static_cast<FilePicker*>(&picker))}};
  std::unique_ptr<DesignScreenState> state =
      std::make_unique<DesignScreenState>(DesignScreenServices{.container = &container, .timers = &timers});
  CanvasStateAccessors a{*state};
  PortaAvvisi finestra;

  EditorConFoto() {
    state->_docWidthMm = 210;
    (*a._canvasSheets())[0]->frameSize = QSizeF(840, 1188);
    a._docLayers()->clear();
    a._docLayers()->addAll(testing::numberedLayers(1));
    auto* schermo = new QWidget;
    finestra.setChild(schermo);
    finestra.setTimers(&timers);
    finestra.resize(1000, 900);
    finestra.show();
    state->_screenWidget = schermo;
  }
  QWidget* nelDialogo(const char* nome) {
    CanvasDialogBarrier* barriera = topCanvasDialogBarrier(&finestra);
    return barriera ? barriera->findChild<QWidget*>(QString::fromLatin1(nome)) : nullptr;
  }
  void tocca(const char* nome) {
    QWidget* w = nelDialogo(nome);
    ASSERT_TRUE(w) << nome;
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      b->click();
      return;
    }
    const QPointF c = QRectF(w->rect()).center();
    QMouseEvent su(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &su);
  }
  std::string layersJson() const {
    return OrvCanvasProjectCodec::encodeLayers(a._docLayers()->items()).dump();
  }
};

TEST(DesignScreenCorpoDelCliente, FourMeasuredPhotosBecomeFourClientPhotoLayersNamedBySide) {
  EditorConFoto e;
  QCoro::Task<> flusso = DesignScreenCorpo3d(*e.state)._apriCorpoDelCliente();
  e.tocca("corpo-del-cliente-manuale");
  ASSERT_TRUE(waitUntil([&] { return e.nelDialogo("corpo-manuale-popup") != nullptr; }));
  const QSize misure[] = {{2400, 1800}, {1800, 2400}, {1000, 1000}, {800, 400}};
  for (int i = 0; i < 4; ++i) {
    e.picker.imageAnswers.push_back(
        {PickedFile{.name = "braccio.png",
                    .path = std::nullopt,
                    .bytes = pngDiProva(misure[i].width(), misure[i].height(), 0xFF806040)}});
    e.tocca("corpo-manuale-galleria");
    ASSERT_TRUE(waitUntil([&] { return e.nelDialogo("corpo-manuale-cm") != nullptr; })) << i;
    // The card grew to show the photo and its line, and stays in the window's middle.
    QWidget* popup = e.nelDialogo("corpo-manuale-popup");
    EXPECT_TRUE(e.nelDialogo("corpo-manuale-linea")->isVisible()) << i;
    EXPECT_GT(popup->height(), 300) << i;
    EXPECT_LE(std::abs(popup->geometry().center().y() - e.finestra.height() / 2), 1) << i;
    static_cast<QLineEdit*>(e.nelDialogo("corpo-manuale-cm"))->setText(QStringLiteral("12"));
    e.tocca(i < 3 ? "corpo-manuale-avanti" : "corpo-manuale-metti");
  }
  ASSERT_TRUE(waitUntil([&] { return flusso.isReady(); }));
  ASSERT_EQ(e.a._docLayers()->length(), 5u);
  const char* nomi[] = {"design.corpo3d_lato_davanti", "design.corpo3d_lato_dietro",
                        "design.corpo3d_lato_interno", "design.corpo3d_lato_esterno"};
  for (int i = 0; i < 4; ++i) {
    const DesignLayerPtr l = (*e.a._docLayers())[std::size_t(i + 1)];
    EXPECT_EQ(l->name, nomi[i]);
    EXPECT_EQ(l->layerKind, DesignLayerKind::clientPhoto);
    EXPECT_TRUE(l->isReferenceLayer);
    ASSERT_EQ(l->images.size(), 1u);
    // 12 cm over the line's 0.4 of the width; 4 sheet px per mm.
    const double mmPerPx = 120 / (0.4 * misure[i].width());
    EXPECT_NEAR(l->images[0]->size.width(), misure[i].width() * mmPerPx * 4, 1e-6) << i;
    EXPECT_NEAR(l->images[0]->size.height(), misure[i].height() * mmPerPx * 4, 1e-6) << i;
  }
  EXPECT_EQ(e.finestra.testo(), "design.corpo3d_manuale_fatto");
  EXPECT_FALSE(e.finestra.errore());
}

TEST(DesignScreenCorpoDelCliente, TheScanTileOpensTheCameraInItsScanModeAndCancellingChangesNothing) {
  EditorConFoto e;
  const std::string prima = e.layersJson();
  QCoro::Task<> scansione = DesignScreenCorpo3d(*e.state)._apriCorpoDelCliente();
  e.tocca("corpo-del-cliente-scansiona");
  ASSERT_TRUE(waitUntil([&] { return scansione.isReady(); }));
  EXPECT_EQ(e.container.read(preferredStencilCameraModeProvider), QStringLiteral("scan3d"));
  EXPECT_TRUE(e.container.read(stencilLiveCameraProvider));

  QCoro::Task<> manuale = DesignScreenCorpo3d(*e.state)._apriCorpoDelCliente();
  e.tocca("corpo-del-cliente-manuale");
  ASSERT_TRUE(waitUntil([&] { return e.nelDialogo("corpo-manuale-popup") != nullptr; }));
  e.tocca("corpo-manuale-annulla");
  ASSERT_TRUE(waitUntil([&] { return manuale.isReady(); }));
  EXPECT_EQ(e.layersJson(), prima);
  EXPECT_FALSE(topCanvasDialogBarrier(&e.finestra) && e.nelDialogo("corpo-manuale-popup"));
}

}  // namespace
}  // namespace orv::ui

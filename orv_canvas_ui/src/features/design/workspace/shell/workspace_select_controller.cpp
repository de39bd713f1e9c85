#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_select_controller.h"

#include <qcoro/qcorofuture.h>

#include <QFile>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/unified_hud_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_strumento_pannello.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/popups/popup_segnaposto.h"
#include "platform/src/file_picker.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace {

void call(const std::function<void()>& command) {
  if (command) command();
}

}  // namespace

void WorkspaceSelectController::_applySelectMode(const QString& mode) {
  const std::shared_ptr<DesignScreenBridge> b = s_.container.read(designScreenBridgeProvider);
  static const QStringList kRaster{"rectangle", "oval", "freehand", "wand", "mask", "clone"};
  if (kRaster.contains(mode)) {
    // Over an open photo panel the editor decides what the lasso leaves open.
    if (mode != QLatin1String("freehand") || !b->photoPanelOpen) call(b->enterUniversalSelect);
    if (b->setSelectRasterMode) b->setSelectRasterMode(mode);
  } else if (mode == QLatin1String("sym_v")) {
    call(b->toggleSymmetryVertical);
  } else if (mode == QLatin1String("sym_h")) {
    call(b->toggleSymmetryHorizontal);
  } else if (mode == QLatin1String("sym_radial")) {
    call(b->toggleSymmetryRadial);
  } else if (mode == QLatin1String("sym_edit")) {
    call(b->toggleSymmetryEdit);
  } else if (mode == QLatin1String("sym_both")) {
    // Both axes end on: only the missing one is toggled.
    const bool vertical = b->symmetryVertical;
    const bool horizontal = b->symmetryHorizontal;
    if (!vertical) call(b->toggleSymmetryVertical);
    if (!horizontal) call(b->toggleSymmetryHorizontal);
  } else if (mode == QLatin1String("sym_off")) {
    call(b->clearSymmetry);
  } else if (mode == QLatin1String("sym_prospettiva")) {
    call(b->togglePerspective);
  }
  s_.container.notifier(unifiedHudProvider)->hideHalfMoon();
  s_.haptics().impact(HapticImpact::light);
}

void WorkspaceSelectController::_apriStrumentoStencil(const std::shared_ptr<WidgetKey>& anchor,
                                                      bool sulCorpo) {
  static const QString kId = QStringLiteral("stencil");
  if (const auto open = ManicoPopupSpostabile::apertoPer(kId)) {
    open->chiudi();
    if (anchor) return;
  }
  UnifiedCanvasWorkspaceState* s = &s_;
  const auto close = [] {
    if (const auto open = ManicoPopupSpostabile::apertoPer(kId)) open->chiudi();
  };
  apriChiudiPopupConCorpo(
      kId, QStringLiteral("workspace.side_stencil"), anchor.get(), s_.widget,
      [s, close, sulCorpo] {
        return new StencilStrumentoPannello(s->container, s->haptics(), close, sulCorpo);
      },
      400);
}

QCoro::Task<> WorkspaceSelectController::_pickReferenceImage() {
  UnifiedCanvasWorkspaceState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  FilePicker* picker = s_.container.read(filePickerProvider);
  auto pick = picker->pickFile({.withData = true, .extension = {}});
  const std::optional<PickedFile> picked = co_await std::move(pick);
  if (!picked || !alive.isAlive()) co_return;
  QByteArray bytes = picked->bytes.value_or(QByteArray());
  if (bytes.isEmpty() && picked->path) {
    QFile file(qPath(*picked->path));
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  }
  // An empty file goes on too: the editor's import says why it places nothing.
  // The last segment of the name, whichever separator the platform wrote.
  QString fileName = picked->name.isEmpty() && picked->path ? qPath(*picked->path) : picked->name;
  fileName = fileName.mid(
      std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))) + 1);
  s->container.notifier(unifiedReferenceProvider)
      ->add({.id = QStringLiteral("ref_") + QString::number(s->timers().nowMicros()), .fileName = fileName});
  const auto bridge = s->container.read(designScreenBridgeProvider);
  if (!bridge->addDraftLayerFromPngBytes) co_return;
  QFuture<void> placed = bridge->addDraftLayerFromPngBytes(bytes, nomeLivelloDaFoto(fileName), std::nullopt);
  co_await placed;
}

}  // namespace orv::ui

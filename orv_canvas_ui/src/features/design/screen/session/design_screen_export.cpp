#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPromise>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/rinomina_livello_dialog.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {

namespace {

QCoro::Task<void> answerThumbnail(QCoro::Task<std::optional<QByteArray>> exported,
                                  std::shared_ptr<QPromise<QByteArray>> promise) {
  std::optional<QByteArray> png = co_await std::move(exported);
  promise->addResult(png.value_or(QByteArray()));
  promise->finish();
}

}  // namespace

QFuture<QByteArray> DesignScreenExport::_exportThumbnail(int longSide) {
  ExportCanvasOptions options;
  options.maxSide = longSide;
  options.section = WorkspaceMegaSection::editor;
  options.forThumbnail = true;
  options.includeReferenceContent = true;
  auto promise = std::make_shared<QPromise<QByteArray>>();
  promise->start();
  QFuture<QByteArray> answer = promise->future();
  answerThumbnail(_exportCanvas(options), std::move(promise));
  return answer;
}

namespace {

DesignLayerPtr layerAt(const DesignLayerListPtr& layers, int index) {
  if (!layers || index < 0 || index >= static_cast<int>(layers->length())) return nullptr;
  return (*layers)[static_cast<std::size_t>(index)];
}

bool livelloHaContenuto(const DesignLayerPtr& layer) {
  return layer && (!layer->strokes.empty() || !layer->machineStrokes.empty() || !layer->texts.empty() ||
                   !layer->images.empty());
}

}  // namespace

DesignLayerListPtr DesignScreenExport::_layersForSheetIndex(int sheet) const {
  const CanvasStateAccessors a(s_);
  if (a._onMannequinCanvas()) return a._mannequinLayers();
  if (sheet < 0) return nullptr;
  return s_._doc().layersForSheet(sheet);
}

bool DesignScreenExport::_layerHasPreviewContent(int index) const {
  return livelloHaContenuto(layerAt(CanvasStateAccessors(s_)._docLayers(), index));
}

bool DesignScreenExport::_layerHasRasterizableContent(int index) const {
  const DesignLayerPtr layer = layerAt(_layersForSheetIndex(s_._doc().activeSheetIndex()), index);
  if (!layer) return false;
  if (livelloHaContenuto(layer)) return true;
  if (index != CanvasStateAccessors(s_)._docActiveLayerIdx()) return false;
  return (s_._liveStroke && !s_._liveStroke->points.empty()) ||
         (s_._liveMachineStroke && !s_._liveMachineStroke->dots.empty()) || !s_._liveMachineDots.empty();
}

bool DesignScreenExport::_layerHasTextPendingRasterization(int index) const {
  const DesignLayerPtr layer = layerAt(CanvasStateAccessors(s_)._docLayers(), index);
  if (!layer || layer->texts.empty()) return false;
  return static_cast<int>(layer->texts.size()) > s_._layerRasterBakeCursor.value(layer->id).texts;
}

void DesignScreenExport::_flattenLayerAt(int index) {
  _flattenLayerAtAsync(index);
}

QFuture<void> DesignScreenExport::_promptLayerGroup(int index) {
  const DesignLayerPtr layer = layerAt(CanvasStateAccessors(s_)._docLayers(), index);
  if (!layer) return QtFuture::makeReadyFuture();
  const std::shared_ptr<const S> strings = S::current();
  const QString title = strings->t(QStringLiteral("design.layer_group_dialog_title"));
  const QString hint = strings->t(QStringLiteral("design.layer_group_hint"));
  const QString field = strings->t(QStringLiteral("design.layer_group_field"));
  QFuture<std::optional<QString>> answer = showCanvasDialog<QString>(
      s_._screenWidget, [&, current = layer->groupId.value_or(QString())](CanvasDialogClose<QString> close) {
        auto* dialog = new RinominaLivelloDialog(current, title);
        dialog->setObjectName(QStringLiteral("gruppo-livello"));
        dialog->setWindowFlags(Qt::Widget);
        dialog->field()->setPlaceholderText(hint);
        dialog->field()->setAccessibleName(field);
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [dialog, close] { close(dialog->nomeSalvato()); });
        return static_cast<QWidget*>(dialog);
      });
  DesignScreenState* state = &s_;
  return answer.then(QCoreApplication::instance(),
                     [state, alive = s_._aliveToken(), id = layer->id](const std::optional<QString>& text) {
                       if (alive.isAlive() && text) DesignScreenExport(*state)._applyLayerGroup(id, *text);
                     });
}

void DesignScreenExport::_applyLayerGroup(const QString& layerId, const QString& answer) {
  DesignScreenCommandHost host(s_);
  const DesignLayerPtr layer = host.findLayerById(layerId);
  if (!layer) return;
  const QString group = answer.trimmed();
  host.mutate([&] {
    if (group.isEmpty()) {
      layer->groupId.reset();
    } else {
      layer->groupId = group;
    }
  });
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
}

}  // namespace orv::ui

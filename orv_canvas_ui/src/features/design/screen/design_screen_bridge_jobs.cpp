#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_jobs.h"

#include <QPromise>
#include <algorithm>
#include <exception>

#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_network_image.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

// The result comes over the back end's own session, never with its credential to another
// host; a failure adds nothing and says nothing.
QCoro::Task<> addJobResultAsLayer(DesignScreenState* s, AliveToken alive, QString url,
                                  std::optional<QString> name, std::shared_ptr<QPromise<void>> done) {
  try {
    auto load = _loadNetworkImage(*s, url);
    const std::optional<QImage> image = co_await std::move(load);
    if (image && alive.isAlive()) {
      const QString layerName = name.value_or(S::current()->t(QStringLiteral("workspace.ai_job_ready")));
      DesignScreenLayersTyped(*s)._addDraftLayerWithImage(*image, {.name = layerName, .url = url});
      DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
    }
  } catch (const std::exception&) {
  }
  done->finish();
}

}  // namespace

void DesignScreenBridgeJobs::_publishJobLists(DesignScreenBridge& bridge) {
  bridge.stencilReadyItems.clear();
  bridge.stencilReadyItems.reserve(s_._stencilReadyItems.size());
  for (const StencilReadyItemRecord& item : s_._stencilReadyItems)
    bridge.stencilReadyItems.push_back({.id = item.id, .label = item.label, .imageUrl = item.imageUrl});
}

void DesignScreenBridgeJobs::_bindJobCommands(DesignScreenBridge& bridge) {
  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  if (!bridge.dismissStencilReadyItem) {
    // The first stencil with that id goes; an id no longer there changes nothing.
    bridge.dismissStencilReadyItem = [s, alive](const QString& id) {
      if (!alive.isAlive()) return;
      auto& items = s->_stencilReadyItems;
      const auto it = std::find_if(items.begin(), items.end(),
                                   [&](const StencilReadyItemRecord& r) { return r.id == id; });
      if (it == items.end()) return;
      items.erase(it);
      s->_canvasRepaintTick->setValue(s->_canvasRepaintTick->value() + 1);
      DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
    };
  }
  if (!bridge.addAiJobResultAsLayer) {
    bridge.addAiJobResultAsLayer = [s, alive](const QString& url, const std::optional<QString>& name) {
      auto done = std::make_shared<QPromise<void>>();
      done->start();
      QFuture<void> future = done->future();
      if (alive.isAlive()) {
        addJobResultAsLayer(s, alive, url, name, done);
      } else {
        done->finish();
      }
      return future;
    };
  }
}

}  // namespace orv::ui

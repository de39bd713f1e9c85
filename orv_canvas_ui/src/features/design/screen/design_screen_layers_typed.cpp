#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_typed.h"

#include <QSet>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"

namespace orv::ui {
namespace {

bool takesInk(const DesignLayer& layer) {
  const DesignLayerKind kind = layer.layerKind;
  return !layer.isReferenceLayer && kind != DesignLayerKind::reference &&
         kind != DesignLayerKind::clientPhoto && kind != DesignLayerKind::corpo3d;
}

}  // namespace

bool DesignScreenLayersTyped::_layerHasAnyContent(const DesignLayer& layer) {
  return !layer.images.empty() || !layer.strokes.empty() || !layer.machineStrokes.empty() ||
         !layer.texts.empty();
}

int DesignScreenLayersTyped::_nextDraftNumber() const {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  const auto drafts = std::count_if(layers->begin(), layers->end(), [](const DesignLayerPtr& l) {
    return l->layerKind == DesignLayerKind::draft;
  });
  return static_cast<int>(drafts) + 1;
}

QString DesignScreenLayersTyped::_nomeLibero(const DesignLayerList& layers, const QString& base, int from) {
  QSet<QString> taken;
  for (const DesignLayerPtr& layer : layers) taken.insert(layer->name);
  for (int n = from;; ++n) {
    const QString name = base + QLatin1Char(' ') + QString::number(n);
    if (!taken.contains(name)) return name;
  }
}

bool DesignScreenLayersTyped::_ensureActiveDraftForDrawing(bool forEraser) {
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  const int count = static_cast<int>(layers->length());
  if (count > 0 && (a._docActiveLayerIdx() < 0 || a._docActiveLayerIdx() >= count)) {
    a._docActiveLayerIdx(std::clamp(a._docActiveLayerIdx(), 0, count - 1));
  }
  const DesignLayerPtr active = a._activeLayer();
  if (active && takesInk(*active)) return false;
  if (forEraser) return false;
  auto draft = std::make_shared<DesignLayer>();
  draft->layerKind = DesignLayerKind::draft;
  draft->name = _nomeLibero(*layers, QStringLiteral("Layer"), _nextDraftNumber());
  layers->add(draft);
  a._docActiveLayerIdx(static_cast<int>(layers->length()) - 1);
  return true;
}

}  // namespace orv::ui

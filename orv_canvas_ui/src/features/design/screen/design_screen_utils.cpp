#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"

#include <QTransform>
#include <atomic>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "platform/src/logger.h"

namespace orv::ui {
namespace {

constexpr double kEditBoxMargin = 6.0;
constexpr double kMinLayoutSide = 8.0;
const QSizeF kA4Points(595, 842);

}  // namespace

bool textBoxHolds(const TextElement& text, const QRectF& box, QPointF point) {
  if (text.rotation == 0) return box.contains(point);
  const QPointF c = box.center();
  QTransform back;
  back.translate(c.x(), c.y());
  back.rotateRadians(-text.rotation);
  back.translate(-c.x(), -c.y());
  return box.contains(back.map(point));
}

QSizeF DesignScreenUtils::_textLayoutCanvasSize() const {
  const QSizeF size = s_._sheetPaintSize;
  if (size.width() > kMinLayoutSide && size.height() > kMinLayoutSide) return size;
  static std::atomic_bool told{false};
  if (!told.exchange(true)) {
    const auto text = [](QSizeF v) { return QStringLiteral("%1x%2").arg(v.width()).arg(v.height()); };
    Logger::instance().print(QStringLiteral("design_text_layout_size_fallback a4CanvasSize=") +
                             (size.isValid() ? text(size) : QStringLiteral("null")) +
                             QStringLiteral(" fallback=") + text(kA4Points));
  }
  return kA4Points;
}

TextElementPtr DesignScreenUtils::_hitTestTextTopmost(QPointF scene) const {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!layers) return nullptr;
  const QSizeF size = _textLayoutCanvasSize();
  const std::vector<DesignLayerPtr>& items = layers->items();
  for (auto layer = items.rbegin(); layer != items.rend(); ++layer) {
    if (!(*layer)->visible) continue;
    const auto& texts = (*layer)->texts;
    for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
      if (textBoxHolds(**text, (*text)->scatolaNonRuotata(size), scene)) return *text;
    }
  }
  return nullptr;
}

std::optional<QRectF> DesignScreenUtils::_textEditSelectionBounds() const {
  const TextElementPtr& text = s_._testoInModifica;
  const QSizeF size = s_._sheetPaintSize;
  if (!text || size.isEmpty()) return std::nullopt;
  return text->scatolaNonRuotata(size).adjusted(-kEditBoxMargin, -kEditBoxMargin, kEditBoxMargin,
                                                kEditBoxMargin);
}

bool DesignScreenUtils::_dentroScatolaTestoInModifica(QPointF scene) const {
  const std::optional<QRectF> box = _textEditSelectionBounds();
  return box && s_._testoInModifica && textBoxHolds(*s_._testoInModifica, *box, scene);
}

void DesignScreenUtils::_deselectTextEditIfTapOutside(QPointF scene) {
  [[maybe_unused]] const TextElementPtr hit = _hitTestTextTopmost(scene);
}

TextElementPtr DesignScreenUtils::_findTextFromTop(const QString& id) const {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!layers) return nullptr;
  const std::vector<DesignLayerPtr>& items = layers->items();
  for (auto layer = items.rbegin(); layer != items.rend(); ++layer) {
    for (const TextElementPtr& text : (*layer)->texts) {
      if (text->id == id) return text;
    }
  }
  return nullptr;
}

}  // namespace orv::ui

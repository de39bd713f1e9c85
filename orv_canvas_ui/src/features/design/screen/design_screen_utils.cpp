#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"

#include <QTransform>
#include <QWidget>
#include <atomic>
#include <filesystem>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/condividi_o_apri.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/src/share_sheet.h"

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

QCoro::Task<bool> DesignScreenUtils::_shareExportFiles(std::vector<QByteArray> files, QString extension,
                                                       QString baseName, QString mimeType, QString subject,
                                                       std::optional<QRectF> shareOrigin) {
  DesignScreenState& state = s_;
  if (files.empty()) co_return false;
  if (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
  const QString stamp = QString::number(state._timers().nowMicros() / 1000);
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
  const AliveToken alive = state._aliveToken();
  std::vector<SharedFile> written;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const QString name = baseName + (files.size() > 1 ? QStringLiteral("_%1").arg(i) : QString()) +
                         QLatin1Char('_') + stamp + QLatin1Char('.') + extension;
    const std::filesystem::path path = folder / fsPath(name);
    if (const Status status = writeFileAtomic(path, files[i]); !status.ok()) {
      Logger::instance().print(QStringLiteral("[ZRDesign] condivisione non scritta: ") + status.error());
      if (alive.isAlive())
        DesignScreenLayout(state)._snack(S::current()->t(QStringLiteral("design.export_error")));
      co_return false;
    }
    written.push_back(SharedFile{qPath(path), mimeType});
  }
  if (!alive.isAlive()) co_return false;
  co_return condividiOApri(written, subject, _shareSheetOrigin(shareOrigin),
                           state._mounted() ? state._screenWidget.data() : nullptr);
}

QCoro::Task<void> DesignScreenUtils::_sharePngFiles(std::vector<QByteArray> files) {
  DesignScreenState& state = s_;
  co_await DesignScreenUtils(state)._shareExportFiles(std::move(files), QStringLiteral("png"),
                                                      QStringLiteral("layer"), QStringLiteral("image/png"),
                                                      QStringLiteral("Velmora Design"));
}

QRectF DesignScreenUtils::_shareSheetOrigin(std::optional<QRectF> rect) const {
  const auto dot = [](QPointF centre) { return QRectF(centre - QPointF(0.5, 0.5), QSizeF(1, 1)); };
  if (rect && rect->width() > 0 && rect->height() > 0) return dot(rect->center());
  const QWidget* screen = s_._screenWidget;
  if (!screen || screen->width() <= 0 || screen->height() <= 0) return QRectF(0, 0, 1, 1);
  return dot(QPointF(screen->mapToGlobal(screen->rect().center())));
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"

#include <QTransform>
#include <QUrl>
#include <atomic>
#include <filesystem>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/atomic_file.h"
#include "platform/src/logger.h"
#include "platform/src/url_launcher.h"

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

QCoro::Task<void> DesignScreenUtils::_shareExportFiles(std::vector<QByteArray> files, QString extension,
                                                       QString baseName, QString mimeType, QString subject) {
  if (files.empty()) co_return;
  if (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
  const QString stamp = QString::number(s_._timers().nowMicros() / 1000);
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
  std::vector<std::filesystem::path> written;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const QString name = baseName + (files.size() > 1 ? QStringLiteral("_%1").arg(i) : QString()) +
                         QLatin1Char('_') + stamp + QLatin1Char('.') + extension;
    const std::filesystem::path path = folder / name.toStdString();
    if (const Status status = writeFileAtomic(path, files[i]); !status.ok()) {
      Logger::instance().print(QStringLiteral("[ZRDesign] condivisione non scritta: ") + status.error());
      co_return;
    }
    written.push_back(path);
  }
  // The desktop has no share sheet for files (the type and subject are for one): the first
  // file opens with its program instead, and the artist is told where it is.
  Q_UNUSED(mimeType);
  Q_UNUSED(subject);
  const QString path = QString::fromStdString(written.front().string());
  UrlLauncher::open(QUrl::fromLocalFile(path));
  DesignScreenLayout(s_)._snack(
      S::current()->t(QStringLiteral("design.exported")) + QStringLiteral(": ") + path, 5, true);
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/screen/design_screen_share.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <exception>

#include "orv_design_core/src/design_raster_tools.h"
#include "platform/src/logger.h"

namespace orv::ui {
namespace {

std::optional<QImage> decodePng(const QByteArray& png) {
  QImage image;
  if (png.isEmpty() || !image.loadFromData(png, "PNG") || image.isNull()) return std::nullopt;
  return image;
}

// The pages of `sizesMm`, one image each, centred and contained; nothing when an image
// cannot be read or the writer fails.
std::optional<QByteArray> pdfOf(const std::vector<QByteArray>& pngs, const std::vector<QSizeF>& sizesMm) {
  try {
    std::vector<QImage> images;
    for (const QByteArray& png : pngs) {
      std::optional<QImage> image = decodePng(png);
      if (!image) return std::nullopt;
      images.push_back(std::move(*image));
    }
    if (images.empty()) return std::nullopt;
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    {
      QPdfWriter writer(&buffer);
      writer.setResolution(300);
      const auto layoutOf = [](QSizeF mm) {
        return QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                           QPageLayout::Millimeter);
      };
      if (!writer.setPageLayout(layoutOf(sizesMm.front()))) return std::nullopt;
      QPainter painter;
      if (!painter.begin(&writer)) return std::nullopt;
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      for (std::size_t i = 0; i < images.size(); ++i) {
        if (i > 0) {
          writer.setPageLayout(layoutOf(sizesMm[i]));
          if (!writer.newPage()) return std::nullopt;
        }
        const QImage& image = images[i];
        const QRectF page(0, 0, writer.width(), writer.height());
        const double scale = std::min(page.width() / image.width(), page.height() / image.height());
        const QSizeF drawn(image.width() * scale, image.height() * scale);
        const QRectF target(page.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        painter.drawImage(target, image);
      }
      if (!painter.end()) return std::nullopt;
    }
    if (out.isEmpty()) return std::nullopt;
    return out;
  } catch (const std::exception& error) {
    Logger::instance().print(QStringLiteral("ZR Design: PDF export failed: ") +
                             QString::fromUtf8(error.what()));
  }
  return std::nullopt;
}

}  // namespace

std::optional<QByteArray> DesignScreenShare::_pngBytesToJpeg(const QByteArray& png) {
  const std::optional<QImage> image = decodePng(png);
  if (!image) return std::nullopt;
  // JPEG has no alpha: transparent parts become white, as on paper.
  QImage flat(image->size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, *image);
  }
  QByteArray out;
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly) || !flat.save(&buffer, "JPG", 92) || out.isEmpty())
    return std::nullopt;
  return out;
}

QCoro::Task<std::optional<QByteArray>> DesignScreenShare::_mirrorPngHorizontally(QByteArray png) {
  const std::optional<QImage> image = decodePng(png);
  if (!image) co_return std::nullopt;
  co_return uiImageToPngBytes(image->mirrored(true, false));
}

QCoro::Task<std::optional<QByteArray>> DesignScreenShare::_pngToSinglePagePdf(QByteArray png, double heightMm,
                                                                              double widthMm) {
  if (!(widthMm > 0) || !(heightMm > 0)) co_return std::nullopt;
  co_return pdfOf({png}, {QSizeF(widthMm, heightMm)});
}

QCoro::Task<std::optional<QByteArray>> DesignScreenShare::_pngsToA4Pdf(std::vector<QByteArray> pngs) {
  const std::vector<QSizeF> pages(pngs.size(), QSizeF(210, 297));
  co_return pdfOf(pngs, pages);
}

}  // namespace orv::ui

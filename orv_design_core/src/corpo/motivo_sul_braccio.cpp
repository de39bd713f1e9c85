#include "orv_design_core/src/corpo/motivo_sul_braccio.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/corpo/fascia_cono.h"
#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

bool positivo(double v) {
  return std::isfinite(v) && v > 0;
}

QImage vuota(int w, int h) {
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  return out;
}

CanvasPaint liscia() {
  CanvasPaint paint = CanvasPaint::layer(1);
  paint.filterQuality = CanvasFilterQuality::high;
  return paint;
}

QByteArray comePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return bytes;
}

}  // namespace

std::optional<QImage> piegaInModulo(const QImage& modulo, int larghezza) {
  if (larghezza <= 0 || modulo.height() <= 0) return std::nullopt;
  const int fette = std::max(1, (modulo.width() + larghezza - 1) / larghezza);
  QImage out = vuota(larghezza, modulo.height());
  {
    QPainterCanvas canvas(out);
    for (int k = 0; k < fette; ++k) {
      const int da = k * larghezza;
      const int w = std::min(larghezza, modulo.width() - da);
      if (w <= 0) break;
      canvas.drawImageRect(modulo, QRectF(da, 0, w, modulo.height()), QRectF(0, 0, w, modulo.height()),
                           liscia());
    }
  }
  return out;
}

std::optional<QImage> componiStrisciaMotivo(int altezza, int larghezza, const QImage& modulo,
                                            const MotivoArto& motivo) {
  if (larghezza <= 1 || altezza <= 1 || modulo.width() <= 0 || modulo.height() <= 0 || !(motivo.giro > 0) ||
      !(motivo.altezza > 0) || motivo.ripetizioni <= 0)
    return std::nullopt;
  const int n = std::clamp(motivo.ripetizioni, MotivoArto::kMinRipetizioni, MotivoArto::kMaxRipetizioni);
  const double cella = double(larghezza) / n;
  const std::optional<QImage> piegato =
      piegaInModulo(modulo, std::max(static_cast<int>(std::ceil(cella)), 1));
  const QImage& m = piegato ? *piegato : modulo;
  const QImage specchio = motivo.specchiato && n > 1 ? m.mirrored(true, false) : QImage();
  // Cells meet at fractional x: edges anti-aliased there would each cover half of the pixel
  // and leave a seam of lower alpha between two repeats, so the edges fall on whole pixels
  // (the module is still sampled smoothly).
  CanvasPaint bordiPieni = liscia();
  bordiPieni.antiAlias = false;
  QImage out = vuota(larghezza, altezza);
  {
    QPainterCanvas canvas(out);
    for (int i = 0; i < n; ++i) {
      const double x0 = i * cella;
      const double x1 = i == n - 1 ? larghezza : (i + 1) * cella;
      const QImage& questo = i % 2 == 1 && !specchio.isNull() ? specchio : m;
      canvas.drawImageRect(questo, QRectF(questo.rect()), QRectF(x0, 0, x1 - x0, altezza), bordiPieni);
    }
  }
  return out;
}

std::optional<QImage> ritagliaSullaMaschera(const QImage& immagine, const QImage& maschera) {
  if (maschera.width() <= 1 || maschera.height() <= 1 || immagine.width() <= 0 || immagine.height() <= 0)
    return std::nullopt;
  QImage out = vuota(maschera.width(), maschera.height());
  {
    QPainterCanvas canvas(out);
    canvas.drawImageRect(immagine, QRectF(immagine.rect()), QRectF(out.rect()), liscia());
    canvas.drawImage(maschera, QPointF(0, 0), CanvasPaint::layer(1, CanvasBlendMode::dstIn));
  }
  return out;
}

std::optional<QImage> componiMotivoSteso(const QImage& arto, const QImage& modulo, const MotivoArto& motivo) {
  if (arto.width() <= 1 || arto.height() <= 1) return std::nullopt;
  const std::optional<QImage> striscia = componiStrisciaMotivo(arto.height(), arto.width(), modulo, motivo);
  if (!striscia) return std::nullopt;
  return ritagliaSullaMaschera(*striscia, arto);
}

std::optional<QImage> componiMotivoSuCono(const ArtoConoCm& cono, const QImage& arto, const QImage& modulo,
                                          const MotivoArto& motivo) {
  const FoglioCono foglio = FoglioCono::perMisure(cono);
  if (!foglio.valido() || arto.width() <= 1 || arto.height() <= 1) return std::nullopt;
  const double p = arto.width() / foglio.foglioCm.width();
  if (!positivo(p)) return std::nullopt;
  const QSize px = foglio.strisciaPx(p);
  const std::optional<QImage> striscia = componiStrisciaMotivo(px.height(), px.width(), modulo, motivo);
  if (!striscia) return std::nullopt;
  const std::optional<QImage> stesa = apriStrisciaNelFoglio(*striscia, foglio);
  if (!stesa) return std::nullopt;
  return ritagliaSullaMaschera(*stesa, arto);
}

EsitoMotivo preparaMotivoSulBraccio(const std::optional<QImage>& arto, const std::optional<ArtoConoCm>& cono,
                                    const std::optional<QSizeF>& stesoCm, const QByteArray& modulo,
                                    const MotivoArto& motivo) {
  const auto errore = [](MotivoErrore e) { return EsitoMotivo{std::nullopt, e}; };
  if (!arto || arto->isNull()) return errore(MotivoErrore::bracciaSparito);
  if (!stesoCm || !positivo(stesoCm->width()) || !positivo(stesoCm->height()))
    return errore(MotivoErrore::senzaMisura);
  if (modulo.isEmpty()) return errore(MotivoErrore::moduloIllegibile);
  const QImage letta = QImage::fromData(modulo);
  if (letta.isNull()) return errore(MotivoErrore::moduloIllegibile);
  const QImage immagine = letta.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const bool conCono = cono && cono->valido();
  const double giro = conCono ? (cono->sopra + cono->sotto) / 2 : stesoCm->width();
  const double altezza = conCono ? cono->alt : stesoCm->height();
  const MotivoArto disegnato =
      MotivoArto::perLayerSteso(altezza, giro, motivo.ripetizioni, motivo.specchiato);
  const std::optional<QImage> fatto = conCono ? componiMotivoSuCono(*cono, *arto, immagine, disegnato)
                                              : componiMotivoSteso(*arto, immagine, disegnato);
  if (!fatto) return errore(MotivoErrore::composizioneFallita);
  QByteArray png = comePng(*fatto);
  if (png.isEmpty()) return errore(MotivoErrore::composizioneFallita);
  return EsitoMotivo{MotivoPronto{std::move(png), stesoCm->width() * 10, stesoCm->height() * 10},
                     std::nullopt};
}

}  // namespace orv

#include "orv_design_core/src/photo/ritocco_gpu.h"

#include <QPainter>
#include <algorithm>

#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/photo_zona.h"

namespace orv {

double RitoccoGpu::centro(ToneRange band) {
  switch (band) {
    case ToneRange::ombre:
      return 64;
    case ToneRange::luci:
      return 192;
    case ToneRange::medi:
      break;
  }
  return 128;
}

ToneKnots RitoccoGpu::curva(RitoccoStrumento tool, ToneRange band) {
  const double c = centro(band);
  const double moved = tool == RitoccoStrumento::scurisci ? c - 40 : c + 40;
  return {QPointF(0, 0), QPointF(c, std::clamp(moved, 1.0, 254.0)), QPointF(255, 255)};
}

std::optional<QImage> RitoccoGpu::_correttore(const QImage& image, const ZonaTratto& stroke, double radius) {
  std::optional<FotoShader> heal = PhotoGpu::shader(QStringLiteral("photo_heal"));
  if (!heal) return std::nullopt;
  ZonaTratto hole = stroke;
  hole.pressioni.reset();
  hole.raggio = stroke.raggio * 1.15;
  ZonaMaschera holeZone;
  holeZone.tratti = {hole};
  holeZone.morbidezza = 0;
  const QImage holeMask = holeZone.rasterizza(image.width(), image.height());
  QImage holed = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&holed);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.drawImage(0, 0, holeMask);
  }
  const QImage nearBlur =
      PhotoGpu::filtered(holed, FiltroImmagine::sfocatura(std::clamp(0.35 * radius, 1.0, 60.0), true));
  const QImage farBlur =
      PhotoGpu::filtered(holed, FiltroImmagine::sfocatura(std::clamp(radius, 2.0, 160.0), true));
  heal->setFloat(0, image.width());
  heal->setFloat(1, image.height());
  heal->setImageSampler(0, nearBlur);
  heal->setImageSampler(1, farBlur);
  return PhotoGpu::drawShader(*heal, image.width(), image.height());
}

std::optional<QImage> RitoccoGpu::_effetto(const QImage& image, const ZonaTratto& stroke, ToneRange band,
                                           RitoccoStrumento tool, double radius) {
  switch (tool) {
    case RitoccoStrumento::schiarisci:
    case RitoccoStrumento::scurisci:
      return PhotoGpu::adjust(image,
                              PhotoAdjustments::identity().withCurve(ToneChannel::master, curva(tool, band)));
    case RitoccoStrumento::sfoca:
      return PhotoGpu::filtered(image, FiltroImmagine::sfocatura(std::clamp(radius / 5, 1.0, 40.0)));
    case RitoccoStrumento::nitidezza: {
      PhotoFilters f;
      f.nitidezza = 1.2;
      f.raggio = std::clamp(radius / 12, 0.8, 6.0);
      f.sogliaNitidezza = 2;
      return PhotoFiltersGpu::nitidezza(image, f);
    }
    case RitoccoStrumento::correttore:
      return _correttore(image, stroke, radius);
    case RitoccoStrumento::sfumino:
      break;
  }
  return std::nullopt;
}

std::optional<QImage> RitoccoGpu::applica(const QImage& image, const ZonaTratto& stroke, ToneRange band,
                                          RitoccoStrumento tool, double strength, double softness) {
  if (tool == RitoccoStrumento::sfumino || image.isNull()) return std::nullopt;
  const double radius = std::max(image.width() * stroke.raggio, 1.0);
  const std::optional<QImage> effect = _effetto(image, stroke, band, tool, radius);
  if (!effect) return std::nullopt;
  ZonaMaschera zone;
  zone.tratti = {stroke};
  zone.morbidezza = stroke.raggio * std::clamp(softness, 0.0, 1.0);
  const QImage mask = zone.rasterizza(image.width(), image.height());
  return PhotoZona::componi(image, *effect, mask, strength);
}

}  // namespace orv

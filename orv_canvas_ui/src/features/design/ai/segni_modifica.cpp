#include "orv_canvas_ui/src/features/design/ai/segni_modifica.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"

namespace orv::ui {
namespace {

constexpr QRgb kRossoSegno = 0xFFE5251B;

double frazione(double v, double lato) {
  if (!(lato > 0) || !std::isfinite(v)) return 0;
  return std::clamp(v / lato, 0.0, 1.0);
}

}  // namespace

const NotifierProvider<SegniNotifier> segniModificaProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<SegniNotifier>();
});
const NotifierProvider<StateNotifier<bool>> segnaAccesoProvider = scopedState(false);
const NotifierProvider<StateNotifier<ZonaMaschera>> zonaModificaProvider = scopedState(ZonaMaschera{});
const NotifierProvider<StateNotifier<bool>> dipingiZonaAccesoProvider = scopedState(false);
const NotifierProvider<StateNotifier<double>> pennelloZonaProvider = scopedState(30.0);

double spessoreSegno(double latoCorto) {
  return std::clamp(latoCorto * 0.012, 3.0, 40.0);
}

std::optional<QByteArray> pngDeiSegni(const std::vector<SegnoModifica>& segni, int width, int height) {
  const bool vuoti =
      std::all_of(segni.begin(), segni.end(), [](const SegnoModifica& s) { return s.empty(); });
  if (vuoti || width < 1 || height < 1) return std::nullopt;
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const double w = spessoreSegno(std::min(width, height));
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor rosso = QColor::fromRgba(kRossoSegno);
    for (const SegnoModifica& segno : segni) {
      if (segno.empty()) continue;
      const auto px = [&](QPointF p) { return QPointF(p.x() * width, p.y() * height); };
      if (segno.size() == 1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(rosso);
        painter.drawEllipse(px(segno.front()), w / 2, w / 2);
        continue;
      }
      QPainterPath path(px(segno.front()));
      for (std::size_t i = 1; i < segno.size(); ++i) path.lineTo(px(segno[i]));
      painter.setPen(QPen(rosso, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(path);
    }
  }
  return uiImageToPngBytes(image);
}

ZonaTratto trattoZona(QPointF punto, double diametro, double larghezza) {
  ZonaTratto tratto;
  tratto.tipo = ZonaTipo::pennello;
  tratto.punti = {punto};
  tratto.raggio = larghezza > 0 ? std::clamp(diametro / 2 / larghezza, 0.001, 0.5) : 0.04;
  return tratto;
}

QPointF _norma(QPointF posizione, QSizeF dimensione) {
  return QPointF(frazione(posizione.x(), dimensione.width()), frazione(posizione.y(), dimensione.height()));
}

}  // namespace orv::ui

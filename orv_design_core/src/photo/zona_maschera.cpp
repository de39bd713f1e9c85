#include "orv_design_core/src/photo/zona_maschera.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/photo/maschera_della_zona.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "platform/src/json/json.h"

namespace orv {

namespace {

bool samePoints(const std::vector<QPointF>& a, const std::vector<QPointF>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const QPointF& p, const QPointF& q) { return p.x() == q.x() && p.y() == q.y(); });
}

double rounded(double v, double scale) {
  return std::round(v * scale) / scale;
}

const QColor kWhite(255, 255, 255);

}  // namespace

ZonaTratto ZonaTratto::conPunto(QPointF point, double pressure) const {
  ZonaTratto out = *this;
  out.punti.push_back(point);
  if (out.pressioni) out.pressioni->push_back(pressure);
  return out;
}

Json ZonaTratto::toJson() const {
  Json p = Json::array();
  for (const QPointF& pt : punti) {
    p.push_back(rounded(pt.x(), 10000));
    p.push_back(rounded(pt.y(), 10000));
  }
  Json out{{"t", int(tipo)}, {"r", raggio}, {"p", std::move(p)}};
  if (pressioni) {
    Json q = Json::array();
    for (double v : *pressioni) q.push_back(rounded(v, 100));
    out["q"] = std::move(q);
  }
  return out;
}

std::optional<ZonaTratto> ZonaTratto::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto t = value.find("t");
  const auto p = value.find("p");
  if (t == value.end() || !t->is_number_integer() || p == value.end() || !p->is_array()) return std::nullopt;
  const auto kind = t->get<std::int64_t>();
  if (kind < 0 || kind > 2) return std::nullopt;
  ZonaTratto s;
  s.tipo = ZonaTipo(kind);
  for (std::size_t i = 0; 2 * i + 1 < p->size(); ++i) {
    const auto x = jsonNumber((*p)[2 * i]);
    const auto y = jsonNumber((*p)[2 * i + 1]);
    if (x && y) s.punti.emplace_back(*x, *y);
  }
  if (s.punti.empty()) return std::nullopt;
  if (const auto r = value.find("r"); r != value.end())
    if (const auto v = jsonNumber(*r)) s.raggio = std::clamp(*v, 0.001, 0.5);
  if (const auto q = value.find("q"); q != value.end() && q->is_array() && q->size() == s.punti.size()) {
    std::vector<double> pressures;
    for (const Json& e : *q)
      if (const auto v = jsonNumber(e)) pressures.push_back(std::clamp(*v, 0.0, 1.0));
    if (pressures.size() == s.punti.size()) s.pressioni = std::move(pressures);
  }
  return s;
}

bool operator==(const ZonaTratto& a, const ZonaTratto& b) {
  return a.tipo == b.tipo && samePoints(a.punti, b.punti) && a.raggio == b.raggio &&
         a.pressioni == b.pressioni;
}

bool ZonaMaschera::nulla() const {
  return !invertita && std::all_of(tratti.begin(), tratti.end(),
                                   [](const ZonaTratto& s) { return s.tipo == ZonaTipo::gomma; });
}

ZonaMaschera ZonaMaschera::conTratto(ZonaTratto stroke) const {
  ZonaMaschera out = *this;
  out.tratti.push_back(std::move(stroke));
  return out;
}

ZonaMaschera ZonaMaschera::conUltimo(ZonaTratto stroke) const {
  ZonaMaschera out = *this;
  if (out.tratti.empty())
    out.tratti.push_back(std::move(stroke));
  else
    out.tratti.back() = std::move(stroke);
  return out;
}

ZonaMaschera ZonaMaschera::copyWith(std::vector<ZonaTratto> strokes) const {
  ZonaMaschera out = *this;
  out.tratti = std::move(strokes);
  return out;
}

QImage ZonaMaschera::rasterizza(int width, int height) const {
  QImage mask(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
  mask.fill(invertita ? kWhite : QColor(Qt::transparent));
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ZonaTratto& s : tratti) disegnaTrattoDellaZona(painter, s, mask.size(), invertita);
  }
  const double sigma = sigmaMorbidezza(width);
  if (sigma >= 0.3) return PhotoGpu::filtered(mask, FiltroImmagine::sfocatura(sigma));
  return mask;
}

Json ZonaMaschera::toJson() const {
  Json strokes = Json::array();
  for (const ZonaTratto& s : tratti) strokes.push_back(s.toJson());
  Json out{{"tr", std::move(strokes)}};
  if (invertita) out["inv"] = true;
  out["mb"] = morbidezza;
  return out;
}

ZonaMaschera ZonaMaschera::fromJson(const Json& value) {
  ZonaMaschera z;
  if (!value.is_object()) return z;
  if (const auto tr = value.find("tr"); tr != value.end() && tr->is_array())
    for (const Json& e : *tr)
      if (auto s = ZonaTratto::fromJson(e)) z.tratti.push_back(std::move(*s));
  const auto inv = value.find("inv");
  z.invertita = inv != value.end() && inv->is_boolean() && inv->get<bool>();
  if (const auto mb = value.find("mb"); mb != value.end())
    if (const auto v = jsonNumber(*mb)) z.morbidezza = std::clamp(*v, 0.0, 0.2);
  return z;
}

}  // namespace orv

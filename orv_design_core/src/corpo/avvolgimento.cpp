#include "orv_design_core/src/corpo/avvolgimento.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "orv_design_core/src/corpo/bordi_delle_isole.h"
#include "orv_design_core/src/corpo/registro_profondita.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_design_core/src/surface/row_bands.h"
#include "platform/src/json/json.h"

namespace orv {

QRectF PosaAvvolgimento::rettangolo(QSizeF vista, QSizeF disegno) const {
  const double larghezza = std::max(1.0, std::min(vista.width(), vista.height()) * w);
  const double altezza = disegno.width() == 0 ? larghezza : larghezza * disegno.height() / disegno.width();
  return {cx * vista.width() - larghezza / 2, cy * vista.height() - altezza / 2, larghezza, altezza};
}

PosaAvvolgimento PosaAvvolgimento::copia(std::optional<double> centroX, std::optional<double> centroY,
                                         std::optional<double> larghezza, std::optional<double> rotazione,
                                         std::optional<double> opacita) const {
  const auto o = [](std::optional<double> nuovo, double vecchio) {
    return nuovo && std::isfinite(*nuovo) ? *nuovo : vecchio;
  };
  PosaAvvolgimento p{o(centroX, cx), o(centroY, cy), o(larghezza, w), o(rotazione, rot), o(opacita, op)};
  if (std::isfinite(p.w)) p.w = std::clamp(p.w, 0.03, 3.0);
  if (std::isfinite(p.op)) p.op = std::clamp(p.op, 0.05, 1.0);
  return p;
}

Json PosaAvvolgimento::toJson() const {
  Json j = Json::object();
  j["cx"] = cx;
  j["cy"] = cy;
  j["w"] = w;
  j["rot"] = rot;
  j["op"] = op;
  return j;
}

namespace {

// The key's number, the default when it is missing; false for anything else present.
bool numeroPresente(const Json& oggetto, const char* chiave, double& valore) {
  const auto it = oggetto.find(chiave);
  if (it == oggetto.end()) return true;
  if (!it->is_number()) return false;
  valore = it->get<double>();
  return std::isfinite(valore);
}

}  // namespace

std::optional<PosaAvvolgimento> PosaAvvolgimento::fromJson(const Json& json) {
  PosaAvvolgimento p;
  if (!json.is_object()) return p;
  if (!numeroPresente(json, "cx", p.cx) || !numeroPresente(json, "cy", p.cy) ||
      !numeroPresente(json, "w", p.w) || !numeroPresente(json, "rot", p.rot) ||
      !numeroPresente(json, "op", p.op))
    return std::nullopt;
  return p;
}

Json AvvolgimentoFatto::toJson() const {
  Json j = Json::object();
  j["png"] = png.toBase64().toStdString();
  j["posa"] = posa.toJson();
  Json c = Json::object();
  c["yaw"] = cam.yaw;
  c["pitch"] = cam.pitch;
  c["zoom"] = cam.zoom;
  j["cam"] = c;
  Json r = Json::object();
  r["w"] = riq.width();
  r["h"] = riq.height();
  j["riq"] = r;
  if (!ossa.identita()) j["ossa"] = ossa.toJson();
  return j;
}

std::optional<AvvolgimentoFatto> AvvolgimentoFatto::fromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  AvvolgimentoFatto a;
  const auto png = json.find("png");
  if (png == json.end() || !png->is_string() || png->get<std::string>().empty()) return std::nullopt;
  const auto decodifica = QByteArray::fromBase64Encoding(QByteArray::fromStdString(png->get<std::string>()),
                                                         QByteArray::AbortOnBase64DecodingErrors);
  if (!decodifica || decodifica.decoded.isEmpty()) return std::nullopt;
  a.png = decodifica.decoded;
  const auto posa = json.find("posa");
  if (posa != json.end()) {
    const auto p = PosaAvvolgimento::fromJson(*posa);
    if (!p) return std::nullopt;
    a.posa = *p;
  }
  const auto cam = json.find("cam");
  if (cam != json.end() && cam->is_object()) {
    if (!numeroPresente(*cam, "yaw", a.cam.yaw) || !numeroPresente(*cam, "pitch", a.cam.pitch) ||
        !numeroPresente(*cam, "zoom", a.cam.zoom))
      return std::nullopt;
  }
  const auto riq = json.find("riq");
  if (riq == json.end() || !riq->is_object()) return std::nullopt;
  double w = 0, h = 0;
  if (!numeroPresente(*riq, "w", w) || !numeroPresente(*riq, "h", h) || !(w > 0) || !(h > 0))
    return std::nullopt;
  a.riq = QSizeF(w, h);
  const auto ossa = json.find("ossa");
  if (ossa != json.end()) a.ossa = PosaCorpo::fromJson(*ossa);
  return a;
}

double SfumaDiTaglio::rampa(double diFronte) {
  return std::clamp((diFronte - 0.139) / 0.203, 0.0, 1.0);
}

double SfumaDiTaglio::forza(double diFronte) {
  const double t = rampa(diFronte);
  return t * t * (3 - 2 * t);
}

std::optional<QImage> avvolgiSullaPelle(const QImage& disegno, const QImage& pelle,
                                        const PianoAvvolgimento& piano, const PosaAvvolgimento& posa) {
  const MagliaGlb& maglia = *piano.maglia();
  if (maglia.vuota() || !maglia.haTessitura() || pelle.isNull() || disegno.isNull()) return std::nullopt;
  const ProiezioneMaglia& proiezione = *piano.proiezione();
  if (proiezione.triangoli.size() < 3) return std::nullopt;
  const double tolleranza = 0.02 * proiezione.lato * proiezione.scala;
  const QSizeF vista = piano.riquadro();
  const double W = disegno.width(), H = disegno.height();
  const QRectF r = posa.rettangolo(vista, QSizeF(W, H));
  const QPointF c = r.center();
  const double cr = std::cos(-posa.rot), sr = std::sin(-posa.rot);
  const auto nelDisegno = [&](double x, double y) {
    const double dx = x - c.x(), dy = y - c.y();
    const double xr = dx * cr - dy * sr, yr = dx * sr + dy * cr;
    return QPointF((xr / r.width() + 0.5) * W, (yr / r.height() + 0.5) * H);
  };
  const RegistroProfondita& registro = piano.registro();
  const std::vector<float>& diFronte = piano.diFronte();
  const std::vector<float>& uv = *maglia.uvs;
  const std::vector<float>& pt = proiezione.punti;
  const std::vector<float>& dp = proiezione.profondita;
  CanvasVertices mesh;
  mesh.tileX = mesh.tileY = CanvasTileMode::decal;
  std::vector<std::int32_t> vertici;
  const std::vector<std::int32_t>& tri = proiezione.triangoli;
  for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
    const std::int32_t v[3] = {tri[t], tri[t + 1], tri[t + 2]};
    QPointF q[3];
    for (int k = 0; k < 3; ++k) q[k] = nelDisegno(pt[v[k] * 2], pt[v[k] * 2 + 1]);
    const auto tutti = [&](auto pred) { return pred(q[0]) && pred(q[1]) && pred(q[2]); };
    if (tutti([](QPointF p) { return p.x() <= 0; }) || tutti([](QPointF p) { return p.y() <= 0; }) ||
        tutti([W](QPointF p) { return p.x() >= W; }) || tutti([H](QPointF p) { return p.y() >= H; }))
      continue;
    const QPointF media((pt[v[0] * 2] + pt[v[1] * 2] + pt[v[2] * 2]) / 3.0,
                        (pt[v[0] * 2 + 1] + pt[v[1] * 2 + 1] + pt[v[2] * 2 + 1]) / 3.0);
    const auto registrata = registro.profonditaIn(media);
    const double profondita = (double(dp[v[0]]) + dp[v[1]] + dp[v[2]]) / 3;
    if (registrata && profondita < *registrata - tolleranza) continue;
    if (SfumaDiTaglio::rampa(diFronte[v[0]]) == 0 && SfumaDiTaglio::rampa(diFronte[v[1]]) == 0 &&
        SfumaDiTaglio::rampa(diFronte[v[2]]) == 0)
      continue;
    for (int k = 0; k < 3; ++k) {
      mesh.positions.emplace_back(double(uv[v[k] * 2]) * pelle.width(),
                                  double(uv[v[k] * 2 + 1]) * pelle.height());
      mesh.texCoords.push_back(q[k]);
      const auto alfa = std::uint32_t(std::round(SfumaDiTaglio::forza(diFronte[v[k]]) * 255));
      mesh.colors.push_back((alfa << 24) | 0x00FFFFFFu);
      vertici.push_back(v[k]);
    }
  }
  if (vertici.empty()) return std::nullopt;
  // The skin drawn source-over onto clear pixels is the skin's own premultiplied pixels. A
  // skin already premultiplied is shared, not copied: its 16 MB are copied here by workers,
  // a band of rows each, rather than all on this thread when painting begins. Four bands at
  // most: the copy is the first touch of fresh pages, and more threads faulting them in at once
  // only wait on each other in the kernel.
  QImage uscita = pelle.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (!uscita.isDetached()) {
    const QImage sorgente = uscita;
    uscita = QImage(sorgente.size(), QImage::Format_ARGB32_Premultiplied);
    if (uscita.isNull()) return std::nullopt;
    const uchar* da = sorgente.constBits();
    uchar* a = uscita.bits();
    const qsizetype rigaDa = sorgente.bytesPerLine(), rigaA = uscita.bytesPerLine();
    const std::size_t byte = std::size_t(std::min(rigaDa, rigaA));
    inBandsOfRows(0, uscita.height() - 1, std::max(64, (uscita.height() + 3) / 4),
                  qint64(uscita.width()) * uscita.height(), [&](int prima, int ultima) {
                    for (int y = prima; y <= ultima; ++y) std::memcpy(a + y * rigaA, da + y * rigaDa, byte);
                  });
  }
  // Only the printed triangles and their island margins (1.5 px past their edges) reach the
  // layer; the rest of the skin stays as it is.
  QRectF stampato;
  for (const QPointF& p : mesh.positions) stampato |= QRectF(p, QSizeF(0, 0)).adjusted(-4, -4, 4, 4);
  {
    QPainterCanvas canvas(uscita);
    const double opacita = std::isfinite(posa.op) ? std::clamp(posa.op, 0.0, 1.0) : 0.0;
    canvas.saveLayer(stampato.toAlignedRect(),
                     CanvasPaint::layer(std::round(opacita * 255) / 255, CanvasBlendMode::multiply));
    CanvasPaint pittura = CanvasPaint::layer(1.0);
    pittura.filterQuality = CanvasFilterQuality::high;
    BordiDelleIsole::di(maglia)->dipingiIlMargine(canvas, mesh.texCoords, disegno, pittura, uv, mesh.colors,
                                                  pelle.height(), pelle.width(), vertici);
    canvas.drawVertices(mesh, disegno, pittura);
    canvas.restore();
  }
  return uscita;
}

}  // namespace orv

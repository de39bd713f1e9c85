#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_extract.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/gpu/corpo/pelle_con_tratti.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"

namespace orv::ui {

namespace {

constexpr int kLatoMassimo = 2048;
constexpr int kTriangoliMassimi = 80000;

int latoDellaTessitura(std::int64_t lato) {
  return lato < 1 ? kLatoMassimo : int(std::min<std::int64_t>(lato, kLatoMassimo));
}

}  // namespace

QSizeF misuraDelloSviluppoMm(const UvLayoutImage& layout) {
  if (layout.width <= 0) return {};
  return {300, 300.0 * layout.height / layout.width};
}

std::optional<QImage> decodificaPrimoQuadro(const std::optional<QByteArray>& byte) {
  if (!byte || byte->isEmpty()) return std::nullopt;
  QByteArray copia = *byte;
  QBuffer buffer(&copia);
  QImageReader lettore(&buffer);
  QImage quadro = lettore.read();
  if (quadro.isNull()) return std::nullopt;
  return quadro;
}

void GruppoSegmenti::lato(double uA, double vA, double uB, double vB) {
  const double du = uB - uA, dv = vB - vA;
  if (du * du + dv * dv > kLimite) return;
  punti_.emplace_back(uA * scalaX_, vA * scalaY_, uB * scalaX_, vB * scalaY_);
  if (int(punti_.size()) == kCapienza) svuota();
}

void GruppoSegmenti::svuota() {
  if (punti_.empty()) return;
  p_.drawLines(punti_.data(), int(punti_.size()));
  ++fatto_.disegni;
  fatto_.segmenti += int(punti_.size());
  punti_.clear();
}

ReteDisegnata disegnaReteUv(QPainter& p, const StencilMeshData& dati, int w, int h) {
  const std::vector<float>* uv = dati.uvs.get();
  const std::vector<std::int32_t>* idx = dati.indices.get();
  if (!uv || !idx || uv->size() < 6 || idx->size() < 3) return {};
  const std::int64_t vertici = std::int64_t(uv->size() / 2);
  const std::int64_t triangoli = std::int64_t(idx->size() / 3);
  const std::int64_t passo =
      std::max<std::int64_t>(1, (triangoli + kTriangoliMassimi - 1) / kTriangoliMassimi);
  p.save();
  QPen penna(QColor::fromRgba(0x59000000));
  penna.setWidthF(1.0);
  p.setPen(penna);
  p.setRenderHint(QPainter::Antialiasing, true);
  GruppoSegmenti gruppo(p, w, h);
  for (std::int64_t t = 0; t < triangoli; t += passo) {
    const std::int32_t a = (*idx)[t * 3], b = (*idx)[t * 3 + 1], c = (*idx)[t * 3 + 2];
    const auto fuori = [&](std::int32_t i) { return i < 0 || i >= vertici; };
    if (fuori(a) || fuori(b) || fuori(c)) continue;
    const auto u = [&](std::int32_t i) { return double((*uv)[std::size_t(i) * 2]); };
    const auto v = [&](std::int32_t i) { return double((*uv)[std::size_t(i) * 2 + 1]); };
    gruppo.lato(u(a), v(a), u(b), v(b));
    gruppo.lato(u(b), v(b), u(c), v(c));
    gruppo.lato(u(c), v(c), u(a), v(a));
  }
  gruppo.svuota();
  p.restore();
  return gruppo.fatto();
}

std::optional<UvLayoutImage> disegnaSviluppoUv(const StencilMeshData& dati,
                                               const std::optional<QByteArray>& png,
                                               std::optional<QImage> base) {
  const int w = latoDellaTessitura(dati.texWidth), h = latoDellaTessitura(dati.texHeight);
  QImage quadro(w, h, QImage::Format_ARGB32_Premultiplied);
  quadro.fill(Qt::transparent);
  {
    QPainter p(&quadro);
    if (!base) base = decodificaPrimoQuadro(png);
    if (base) {
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      p.drawImage(QRectF(0, 0, w, h), *base, QRectF(base->rect()));
      base.reset();
    } else {
      p.fillRect(QRect(0, 0, w, h), Qt::white);
    }
    disegnaReteUv(p, dati, w, h);
  }
  QByteArray byte;
  QBuffer buffer(&byte);
  buffer.open(QIODevice::WriteOnly);
  if (!quadro.save(&buffer, "PNG") || byte.isEmpty()) return std::nullopt;
  return UvLayoutImage{byte, w, h};
}

std::optional<UvLayoutImage> sviluppoUvDelCorpo(const MagliaInterna& corpo,
                                                const std::shared_ptr<MotoreGpu>& motore) {
  const MagliaGlbPtr& maglia = corpo.maglia();
  if (!corpo.pronta() || !maglia) return std::nullopt;
  const std::optional<QSize> misura = corpo.misuraPelle();
  const int w = misura ? misura->width() : kLatoMassimo, h = misura ? misura->height() : kLatoMassimo;
  const StencilMeshData dati = magliaComeStencil(*maglia, w, h);
  const QImage& fissata = corpo.pelleCotta().isNull() ? corpo.pelle() : corpo.pelleCotta();
  std::optional<QImage> pelle;
  if (!fissata.isNull()) pelle = fissata;
  if (motore && motore->larghezza > 0 && motore->altezza > 0 && PelleConTratti::haTratti(*motore)) {
    QImage bianca(1, 1, QImage::Format_ARGB32_Premultiplied);
    bianca.fill(Qt::white);
    PelleConTratti composito;
    const PelleConTratti::Immagine sotto = std::make_shared<const QImage>(pelle ? *pelle : bianca);
    if (const PelleConTratti::Immagine con = composito.immagine(sotto, motore)) pelle = *con;
    composito.dispose();
  }
  return disegnaSviluppoUv(dati, std::nullopt, std::move(pelle));
}

QCoro::Task<std::optional<UvLayoutImage>> buildUvLayoutImage(StencilUsdzController& nativa) {
  const std::optional<StencilMeshData> dati = co_await nativa.fetchMeshData();
  if (!dati) co_return std::nullopt;
  const std::optional<QByteArray> png = co_await nativa.fetchBaseColorPng();
  co_return disegnaSviluppoUv(*dati, png);
}

}  // namespace orv::ui

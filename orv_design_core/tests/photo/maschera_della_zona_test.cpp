#include "orv_design_core/src/photo/maschera_della_zona.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "orv_design_core/src/photo/anteprima_zona.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/photo_zona.h"

namespace orv {
namespace {

// The whole mask as the zone renders it on the CPU: every stroke drawn, then the whole
// image blurred.
QImage wholeMask(ZonaMaschera zona, QSize size) {
  const double sigma = zona.sigmaMorbidezza(size.width());
  zona.morbidezza = 0;
  const QImage drawn = zona.rasterizza(size.width(), size.height());
  const QImage out = sigma >= 0.3 ? PhotoGpu::filteredCpu(drawn, FiltroImmagine::sfocatura(sigma)) : drawn;
  return out.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// Pixels of a and b that differ, at most `limit` of them described.
std::string differences(const QImage& a, const QImage& b, int limit = 3) {
  const QImage x = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  const QImage y = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  if (x.size() != y.size()) return "sizes differ";
  std::string out;
  int count = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const auto* p = x.constScanLine(row) + col * 4;
      const auto* q = y.constScanLine(row) + col * 4;
      if (std::equal(p, p + 4, q)) continue;
      if (++count <= limit)
        out += "(" + std::to_string(col) + "," + std::to_string(row) + "): " + std::to_string(p[3]) + " vs " +
               std::to_string(q[3]) + "; ";
    }
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ " + out;
}

// Whether every pixel that differs between the two lies inside the box.
bool changesInside(const QImage& before, const QImage& after, QRect box) {
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y) && !box.contains(x, y)) return false;
  return true;
}

ZonaTratto strokeAt(ZonaTipo tipo, double raggio, QPointF first, bool pressures = false) {
  ZonaTratto s;
  s.tipo = tipo;
  s.raggio = raggio;
  s.punti = {first};
  if (pressures) s.pressioni = std::vector<double>{0.4};
  return s;
}

// A wavy path of n points from `from` to `to`.
std::vector<QPointF> wave(QPointF from, QPointF to, int n) {
  std::vector<QPointF> out;
  for (int i = 0; i < n; ++i) {
    const double t = double(i + 1) / n;
    out.emplace_back(from.x() + (to.x() - from.x()) * t,
                     from.y() + (to.y() - from.y()) * t + 0.06 * std::sin(t * 9));
  }
  return out;
}

// A zone painted as the brush paints it: each stroke starts with one point and grows
// point by point; each state of the zone is one step.
struct Painting {
  std::string name;
  ZonaMaschera start;
  std::vector<std::pair<ZonaTratto, std::vector<QPointF>>> strokes;
};

std::vector<ZonaMaschera> steps(const Painting& p) {
  std::vector<ZonaMaschera> out;
  ZonaMaschera zona = p.start;
  out.push_back(zona);
  for (const auto& [first, more] : p.strokes) {
    zona = zona.conTratto(first);
    out.push_back(zona);
    double pressure = 0.3;
    for (QPointF at : more) {
      pressure = std::fmod(pressure + 0.37, 1.0);
      zona = zona.conUltimo(zona.tratti.back().conPunto(at, pressure));
      out.push_back(zona);
    }
  }
  return out;
}

ZonaMaschera zone(double morbidezza, bool invertita = false) {
  ZonaMaschera z;
  z.morbidezza = morbidezza;
  z.invertita = invertita;
  return z;
}

ZonaTratto outline() {
  ZonaTratto s;
  s.tipo = ZonaTipo::contorno;
  s.punti = {{0.6, 0.1}, {0.9, 0.2}, {0.8, 0.6}, {0.55, 0.4}};
  return s;
}

TEST(ZoneMaskKeptWhilePainted, EveryPointGivesTheWholeMaskAndChangesOnlyItsBox) {
  const QSize size(160, 110);
  const std::vector<Painting> paintings = {
      {"brush, soft edge",
       zone(0.02),
       {{strokeAt(ZonaTipo::pennello, 0.04, {0.1, 0.2}), wave({0.1, 0.2}, {0.9, 0.7}, 9)}}},
      {"brush, no softness",
       zone(0),
       {{strokeAt(ZonaTipo::pennello, 0.03, {0.2, 0.8}), wave({0.2, 0.8}, {0.7, 0.1}, 7)}}},
      {"very soft wide brush",
       zone(0.2),
       {{strokeAt(ZonaTipo::pennello, 0.1, {0.5, 0.5}), wave({0.5, 0.5}, {0.8, 0.3}, 4)}}},
      {"hair-thin brush",
       zone(0.01),
       {{strokeAt(ZonaTipo::pennello, 0.001, {0.3, 0.3}), wave({0.3, 0.3}, {0.6, 0.9}, 6)}}},
      {"eraser over a brush",
       zone(0.02),
       {{strokeAt(ZonaTipo::pennello, 0.08, {0.1, 0.5}), wave({0.1, 0.5}, {0.9, 0.5}, 5)},
        {strokeAt(ZonaTipo::gomma, 0.03, {0.5, 0.1}), wave({0.5, 0.1}, {0.5, 0.9}, 6)}}},
      {"inverted zone: the brush clears, the eraser adds back",
       zone(0.03, true),
       {{strokeAt(ZonaTipo::pennello, 0.05, {0.2, 0.2}), wave({0.2, 0.2}, {0.8, 0.8}, 6)},
        {strokeAt(ZonaTipo::gomma, 0.02, {0.4, 0.6}), wave({0.4, 0.6}, {0.6, 0.3}, 4)}}},
      {"beyond the edges",
       zone(0.02),
       {{strokeAt(ZonaTipo::pennello, 0.06, {-0.1, 0.5}), wave({-0.1, 0.5}, {1.2, 1.1}, 8)}}},
      {"an outline, then a brush crossing it",
       zone(0.02).conTratto(outline()),
       {{strokeAt(ZonaTipo::pennello, 0.04, {0.5, 0.9}), wave({0.5, 0.9}, {0.9, 0.05}, 6)}}},
      {"a pen's pressures (retouch)",
       zone(0.024),
       {{strokeAt(ZonaTipo::pennello, 0.04, {0.15, 0.15}, true), wave({0.15, 0.15}, {0.85, 0.75}, 8)}}},
      {"a stroke turning back over itself",
       zone(0.02),
       {{strokeAt(ZonaTipo::pennello, 0.05, {0.3, 0.5}),
         {{0.5, 0.5}, {0.7, 0.52}, {0.5, 0.55}, {0.31, 0.53}, {0.32, 0.7}}}}},
  };
  for (const MascheraDellaZona::Sfocatura mode :
       {MascheraDellaZona::Sfocatura::cpu, MascheraDellaZona::Sfocatura::gpuSePuo}) {
    for (const Painting& p : paintings) {
      SCOPED_TRACE(p.name +
                   (mode == MascheraDellaZona::Sfocatura::cpu ? " (CPU blur)" : " (context's blur)"));
      MascheraDellaZona kept(size, mode);
      QImage previous;
      const std::vector<ZonaMaschera> all = steps(p);
      for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const QRect box = kept.aggiorna(all[i]);
        const QImage whole = wholeMask(all[i], size);
        ASSERT_EQ(differences(kept.maschera(), whole), "");
        if (!previous.isNull()) {
          EXPECT_TRUE(changesInside(previous, whole, box))
              << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        }
        previous = whole;
      }
    }
  }
}

TEST(ZoneMaskKeptWhilePainted, ANewPointRedrawsAroundItselfOnlyAndASofterEdgeRedrawsAll) {
  const QSize size(400, 300);
  MascheraDellaZona kept(size, MascheraDellaZona::Sfocatura::cpu);
  ZonaMaschera z = zone(0.02);
  z = z.conTratto(strokeAt(ZonaTipo::pennello, 0.02, {0.1, 0.5}));
  for (QPointF at : wave({0.1, 0.5}, {0.9, 0.5}, 20)) z = z.conUltimo(z.tratti.back().conPunto(at));
  kept.aggiorna(z);
  const ZonaMaschera grown = z.conUltimo(z.tratti.back().conPunto({0.91, 0.5}));
  const QRect box = kept.aggiorna(grown);
  // Radius 8 px, blur reach 12 px: the box spans the short segment, not the long stroke.
  EXPECT_LT(box.width(), 80);
  EXPECT_GT(box.left(), 300);
  EXPECT_EQ(kept.aggiorna(grown), QRect()) << "the same zone again changes nothing";
  ZonaMaschera softer = grown;
  softer.morbidezza = 0.05;
  EXPECT_EQ(kept.aggiorna(softer), QRect(0, 0, 400, 300));
  EXPECT_EQ(differences(kept.maschera(), wholeMask(softer, size)), "");
}

TEST(ZoneMaskBlur, TheOneChannelBlurOfAMaskIsTheCpuBlurOfIt) {
  QImage mask(90, 70, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 60), QPointF(85, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QPointF(0, 0), 20, 20);
  }
  for (const double sigma : {0.4, 2.5, 11.0, 40.0}) {
    SCOPED_TRACE("sigma " + std::to_string(sigma));
    const QImage whole = PhotoGpu::filteredCpu(mask, FiltroImmagine::sfocatura(sigma));
    EXPECT_EQ(differences(sfocaMaschera(mask, sigma, mask.rect()), whole), "");
    const QRect part(10, 20, 33, 17);
    EXPECT_EQ(differences(sfocaMaschera(mask, sigma, part), whole.copy(part)), "");
  }
}

QImage photo(QSize size, int lift) {
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      out.setPixel(x, y,
                   qRgb(std::min(255, x * 2 + lift), std::min(255, y * 2 + lift), (x * y + lift) & 255));
  return out;
}

TEST(ZonePreviewKeptWhilePainted, EveryPointShowsWhatTheWholeRenderShows) {
  const QSize size(130, 90);
  const QImage start = photo(size, 0);
  const QImage adjusted = photo(size, 70);
  const Painting painting = {
      "",
      zone(0.03),
      {{strokeAt(ZonaTipo::pennello, 0.05, {0.1, 0.3}), wave({0.1, 0.3}, {0.9, 0.6}, 7)},
       {strokeAt(ZonaTipo::gomma, 0.02, {0.5, 0.1}), wave({0.5, 0.1}, {0.45, 0.9}, 4)}}};
  struct Case {
    const char* name;
    bool runs;
    bool tinted;
  };
  for (const Case c :
       {Case{"adjusted inside the zone, tinted", true, true}, Case{"adjusted, not tinted", true, false},
        Case{"a zone with no adjustment yet, tinted", false, true}}) {
    SCOPED_TRACE(c.name);
    AnteprimaZona kept(start, c.runs ? std::optional<QImage>(adjusted) : std::nullopt, c.tinted);
    for (const ZonaMaschera& z : steps(painting)) {
      kept.aggiorna(z);
      const QImage mask = wholeMask(z, size);
      QImage whole = c.runs ? PhotoZona::componi(start, adjusted, mask, 1) : start;
      if (c.tinted) whole = PhotoZona::conZonaVisibile(whole, mask);
      ASSERT_EQ(differences(kept.immagine(), whole), "") << z.tratti.size() << " strokes";
    }
  }
}

}  // namespace
}  // namespace orv

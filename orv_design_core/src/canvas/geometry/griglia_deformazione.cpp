#include "orv_design_core/src/canvas/geometry/griglia_deformazione.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

QPointF catmullRom(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t) {
  const double t2 = t * t;
  const double t3 = t2 * t;
  return (p1 * 2.0 + (p2 - p0) * t + (p0 * 2.0 - p1 * 5.0 + p2 * 4.0 - p3) * t2 +
          (p1 * 3.0 - p0 - p2 * 3.0 + p3) * t3) *
         0.5;
}

}  // namespace

QString gestoModellaText(GestoModella gesto) {
  static constexpr const char* kNames[] = {"spingi", "gonfia", "stringi", "gira", "rimetti"};
  return QStringLiteral("GestoModella.") + QLatin1String(kNames[static_cast<int>(gesto)]);
}

QString parteDelCorpoText(ParteDelCorpo parte) {
  static constexpr const char* kNames[] = {"avambraccio", "polpaccio", "coscia"};
  return QStringLiteral("ParteDelCorpo.") + QLatin1String(kNames[static_cast<int>(parte)]);
}

double arcoPienoDelCorpo(ParteDelCorpo parte) {
  switch (parte) {
    case ParteDelCorpo::avambraccio:
      return 2.9845130209103035;
    case ParteDelCorpo::polpaccio:
      return 2.356194490192345;
    case ParteDelCorpo::coscia:
      return 1.7278759594743864;
  }
  return 2.9845130209103035;
}

GrigliaDeformazione::GrigliaDeformazione(int colonne, int righe, std::vector<QPointF> punti)
    : colonne_(std::max(colonne, 2)), righe_(std::max(righe, 2)), punti_(std::move(punti)) {
  // The surface reads every cell; a malformed lattice is completed rather than read out
  // of bounds.
  punti_.resize(static_cast<size_t>(colonne_) * static_cast<size_t>(righe_));
}

bool samePoints(const std::vector<QPointF>& a, const std::vector<QPointF>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](QPointF p, QPointF q) { return p.x() == q.x() && p.y() == q.y(); });
}

GrigliaDeformazione GrigliaDeformazione::dalRettangolo(const QRectF& rect, int colonne, int righe) {
  std::vector<QPointF> punti;
  punti.reserve(static_cast<size_t>(colonne) * static_cast<size_t>(righe));
  for (int i = 0; i < righe; ++i) {
    for (int j = 0; j < colonne; ++j) {
      punti.emplace_back(rect.left() + j * (rect.right() - rect.left()) / (colonne - 1),
                         rect.top() + i * (rect.bottom() - rect.top()) / (righe - 1));
    }
  }
  return {colonne, righe, std::move(punti)};
}

QPointF GrigliaDeformazione::at(int row, int col) const {
  row = std::clamp(row, 0, righe_ - 1);
  col = std::clamp(col, 0, colonne_ - 1);
  return punti_[static_cast<size_t>(row) * colonne_ + col];
}

QPointF GrigliaDeformazione::puntoA(double u, double v) const {
  u = std::clamp(u, 0.0, 1.0);
  v = std::clamp(v, 0.0, 1.0);
  const double x = u * (colonne_ - 1);
  const double y = v * (righe_ - 1);
  const int c = std::min(static_cast<int>(std::floor(x)), colonne_ - 2);
  const int r = std::min(static_cast<int>(std::floor(y)), righe_ - 2);
  const double s = x - c;
  const double t = y - r;
  QPointF rows[4];
  for (int k = 0; k < 4; ++k) {
    const int row = r - 1 + k;
    rows[k] = catmullRom(at(row, c - 1), at(row, c), at(row, c + 1), at(row, c + 2), s);
  }
  return catmullRom(rows[0], rows[1], rows[2], rows[3], t);
}

QRectF GrigliaDeformazione::contorno() const {
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  for (int i = 0; i <= 24; ++i) {
    for (int j = 0; j <= 24; ++j) {
      const QPointF p = puntoA(i / 24.0, j / 24.0);
      minX = std::min(minX, p.x());
      maxX = std::max(maxX, p.x());
      minY = std::min(minY, p.y());
      maxY = std::max(maxY, p.y());
    }
  }
  return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

GrigliaDeformazione GrigliaDeformazione::conPuntoSpostato(int index, QPointF point) const {
  std::vector<QPointF> punti = punti_;
  if (index >= 0 && static_cast<size_t>(index) < punti.size()) punti[static_cast<size_t>(index)] = point;
  return {colonne_, righe_, std::move(punti)};
}

std::optional<int> GrigliaDeformazione::puntoVicino(QPointF point, double maxDistance) const {
  std::optional<int> found;
  double best = maxDistance;
  for (size_t i = 0; i < punti_.size(); ++i) {
    const double d = len(punti_[i] - point);
    if (d <= best) {
      best = d;
      found = static_cast<int>(i);
    }
  }
  return found;
}

std::size_t GrigliaDeformazione::hash() const {
  std::size_t h = std::hash<int>()(colonne_);
  h = h * 31 + std::hash<int>()(righe_);
  std::size_t list = 17;
  for (const QPointF& p : punti_) {
    list = list * 31 + std::hash<double>()(p.x());
    list = list * 31 + std::hash<double>()(p.y());
  }
  return h * 31 + list;
}

GrigliaDeformazione grigliaPerModellare(const QRectF& rect) {
  return GrigliaDeformazione::dalRettangolo(rect, 33, 33);
}

GrigliaDeformazione grigliaConRibaltamento(const GrigliaDeformazione& grid, bool flipH, bool flipV) {
  if (!flipH && !flipV) return grid;
  const int cols = grid.colonne();
  const int rows = grid.righe();
  std::vector<QPointF> punti;
  punti.reserve(grid.punti().size());
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const int r = flipV ? rows - 1 - i : i;
      const int c = flipH ? cols - 1 - j : j;
      punti.push_back(grid.punti()[static_cast<size_t>(r) * cols + c]);
    }
  }
  return {cols, rows, std::move(punti)};
}

GrigliaMesh verticiGrigliaDeformazione(const GrigliaDeformazione& grid, QSizeF imageSize) {
  const int n = std::clamp(128 / std::max(std::max(grid.colonne(), grid.righe()) - 1, 1), 1, 8);
  const int cells = (grid.colonne() - 1) * n;
  const int rowsOfCells = (grid.righe() - 1) * n;
  GrigliaMesh mesh;
  const size_t vertexCount = static_cast<size_t>(cells + 1) * static_cast<size_t>(rowsOfCells + 1);
  mesh.positions.reserve(vertexCount * 2);
  mesh.texCoords.reserve(vertexCount * 2);
  for (int i = 0; i <= rowsOfCells; ++i) {
    for (int j = 0; j <= cells; ++j) {
      const double u = static_cast<double>(j) / cells;
      const double v = static_cast<double>(i) / rowsOfCells;
      const QPointF p = grid.puntoA(u, v);
      mesh.positions.push_back(static_cast<float>(p.x()));
      mesh.positions.push_back(static_cast<float>(p.y()));
      mesh.texCoords.push_back(static_cast<float>(u * imageSize.width()));
      mesh.texCoords.push_back(static_cast<float>(v * imageSize.height()));
    }
  }
  mesh.indices.reserve(static_cast<size_t>(cells) * rowsOfCells * 6);
  for (int row = 0; row < rowsOfCells; ++row) {
    for (int col = 0; col < cells; ++col) {
      const int d = (cells + 1) * row + col;
      for (int index : {d, d + 1, d + cells + 1, d + 1, d + cells + 2, d + cells + 1}) {
        mesh.indices.push_back(static_cast<std::uint16_t>(index));
      }
    }
  }
  return mesh;
}

GrigliaDeformazione avvolgiSulCorpo(const QRectF& rect, ParteDelCorpo parte, double strength) {
  const double a = std::clamp(strength, 0.0, 1.0);
  if (!(a >= 0.000001)) return GrigliaDeformazione::dalRettangolo(rect);
  const double theta = arcoPienoDelCorpo(parte) * a;
  const double w = rect.right() - rect.left();
  const double h = rect.bottom() - rect.top();
  const double cx = (rect.left() + rect.right()) / 2.0;
  const double half = std::sin(theta / 2.0);
  const double sagAtEdge = 1.0 - std::cos(theta / 2.0);
  std::vector<QPointF> punti;
  punti.reserve(25);
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 4; ++j) {
      const double phi = (j / 4.0 - 0.5) * theta;
      const double x = cx + (w / 2.0) * std::sin(phi) / half;
      const double y = rect.top() + i * h / 4.0 + 0.06 * h * a * (1.0 - std::cos(phi)) / sagAtEdge;
      punti.emplace_back(x, y);
    }
  }
  return {5, 5, std::move(punti)};
}

GrigliaDeformazione modellaGriglia(const GrigliaDeformazione& grid, QPointF centre,
                                   const GrigliaDeformazione& rest, GestoModella gesto, QPointF delta,
                                   double strength, double radius) {
  const double k = std::clamp(strength, 0.0, 1.0);
  if (!(k > 0.0) || !(radius > 0.0) || (gesto == GestoModella::spingi && delta.isNull())) return grid;
  std::vector<QPointF> punti = grid.punti();
  bool changed = false;
  for (size_t i = 0; i < punti.size(); ++i) {
    const QPointF q = punti[i];
    const QPointF d = q - centre;
    const double dist2 = d.x() * d.x() + d.y() * d.y();
    if (dist2 >= radius * radius) continue;
    const double fall = 1.0 - dist2 / (radius * radius);
    const double f = k * fall * fall;
    if (f <= 0.0) continue;
    const double g = 0.12 * f;
    QPointF next = q;
    switch (gesto) {
      case GestoModella::spingi:
        next = q + delta * f;
        break;
      case GestoModella::gonfia:
        next = q + d * g;
        break;
      case GestoModella::stringi:
        next = q - d * g;
        break;
      case GestoModella::gira:
        next = centre +
               QPointF(d.x() * std::cos(g) - d.y() * std::sin(g), d.x() * std::sin(g) + d.y() * std::cos(g));
        break;
      case GestoModella::rimetti:
        if (i < rest.punti().size()) next = q + (rest.punti()[i] - q) * std::clamp(f * 0.35, 0.0, 1.0);
        break;
    }
    if (next.x() != q.x() || next.y() != q.y()) {
      punti[i] = next;
      changed = true;
    }
  }
  if (!changed) return grid;
  return {grid.colonne(), grid.righe(), std::move(punti)};
}

}  // namespace orv

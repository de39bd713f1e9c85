#pragma once

// A lattice of control points laid over an image; the image is drawn through the smooth
// Catmull-Rom surface that passes through them. Every operation returns a new grid.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

enum class GestoModella { spingi, gonfia, stringi, gira, rimetti };
enum class ParteDelCorpo { avambraccio, polpaccio, coscia };

// "GestoModella.spingi", "ParteDelCorpo.coscia", ...
QString gestoModellaText(GestoModella gesto);
QString parteDelCorpoText(ParteDelCorpo parte);

// The arc, in radians, that a design as wide as the image covers round the limb at full
// strength.
double arcoPienoDelCorpo(ParteDelCorpo parte);

// Positions and texture coordinates as (x, y) float pairs, texture coordinates in image
// pixels; a plain triangle list of 16-bit indices.
struct GrigliaMesh {
  std::vector<float> positions;
  std::vector<float> texCoords;
  std::vector<std::uint16_t> indices;
};

bool samePoints(const std::vector<QPointF>& a, const std::vector<QPointF>& b);

class GrigliaDeformazione {
 public:
  GrigliaDeformazione(int colonne, int righe, std::vector<QPointF> punti);

  static GrigliaDeformazione dalRettangolo(const QRectF& rect, int colonne = 5, int righe = 5);

  int colonne() const { return colonne_; }
  int righe() const { return righe_; }
  const std::vector<QPointF>& punti() const { return punti_; }

  QPointF puntoA(double u, double v) const;
  QRectF contorno() const;
  GrigliaDeformazione conPuntoSpostato(int index, QPointF point) const;
  std::optional<int> puntoVicino(QPointF point, double maxDistance) const;

  // Exact comparison of every coordinate.
  friend bool operator==(const GrigliaDeformazione& a, const GrigliaDeformazione& b) {
    return a.colonne_ == b.colonne_ && a.righe_ == b.righe_ && samePoints(a.punti_, b.punti_);
  }
  std::size_t hash() const;

 private:
  QPointF at(int row, int col) const;

  int colonne_;
  int righe_;
  std::vector<QPointF> punti_;
};

GrigliaDeformazione grigliaPerModellare(const QRectF& rect);
GrigliaDeformazione grigliaConRibaltamento(const GrigliaDeformazione& grid, bool flipH, bool flipV);
GrigliaMesh verticiGrigliaDeformazione(const GrigliaDeformazione& grid, QSizeF imageSize);
GrigliaDeformazione avvolgiSulCorpo(const QRectF& rect, ParteDelCorpo parte, double strength);
GrigliaDeformazione modellaGriglia(const GrigliaDeformazione& grid, QPointF centre,
                                   const GrigliaDeformazione& rest, GestoModella gesto, QPointF delta,
                                   double strength, double radius);

}  // namespace orv

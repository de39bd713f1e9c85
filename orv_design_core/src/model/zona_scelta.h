#pragma once

// The chosen area of a selection: rectangles, ovals and outlines that add to or cut away
// from it, optionally inverted and with a soft edge. Zones are immutable values; edits
// answer new zones that may share the piece list with the zone they came from.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv {

// The index is the shape code of both stored forms.
enum class FormaZona { rettangolo = 0, ovale = 1, contorno = 2 };

using MappaturaPunto = std::function<QPointF(const QPointF&)>;

struct PezzoZona {
  FormaZona forma = FormaZona::rettangolo;
  // Rectangles and ovals: two opposite corners in either order; outlines: the vertices.
  std::vector<QPointF> punti;
  bool togli = false;

  bool valido() const;
  // For valid pieces only.
  QPainterPath percorso() const;
  // Rectangle corners (top-left, top-right, bottom-right, bottom-left), 96 oval points, or
  // the piece's own points.
  std::vector<QPointF> vertici() const;
  // Rectangles and ovals become outlines unless the mapping only moves and scales the axes.
  PezzoZona mappato(const MappaturaPunto& mappa, bool soloAssi) const;

  std::size_t hashValue() const;
  friend bool operator==(const PezzoZona& a, const PezzoZona& b);
};

class ZonaScelta {
 public:
  using ListaPezzi = std::shared_ptr<const std::vector<PezzoZona>>;

  ZonaScelta();
  explicit ZonaScelta(std::vector<PezzoZona> pezzi, bool inv = false, double bordo = 0);

  const std::vector<PezzoZona>& pezzi() const { return *pezzi_; }
  // The shared piece list, for telling whether two zones hold the same one.
  const ListaPezzi& listaPezzi() const { return pezzi_; }
  bool inv() const { return inv_; }
  double bordo() const { return bordo_; }

  // No piece is both valid and adding.
  bool vuota() const;
  // The area; `esterno` bounds the area of an inverted zone.
  QPainterPath percorso(const QRectF& esterno) const;
  ZonaScelta mappata(const MappaturaPunto& mappa, double scala = 1, bool soloAssi = false) const;
  ZonaScelta invertitaAlContrario() const;
  ZonaScelta conBordo(double larghezza) const;
  // An invalid piece leaves the zone as it is (the same piece list).
  ZonaScelta conPezzo(const PezzoZona& pezzo) const;

  Json toJson() const;
  static std::optional<ZonaScelta> fromJson(const Json& value);

  // The flat list of 32-bit floats through which a zone travels to the GPU engine.
  std::vector<float> aNumeri() const;
  static std::optional<ZonaScelta> daNumeri(const std::vector<double>& numeri);
  static std::optional<ZonaScelta> daNumeri(const std::vector<float>& numeri);

  friend bool operator==(const ZonaScelta& a, const ZonaScelta& b);

 private:
  ZonaScelta(ListaPezzi pezzi, bool inv, double bordo);

  ListaPezzi pezzi_;
  bool inv_ = false;
  double bordo_ = 0;
};

}  // namespace orv

template <>
struct std::hash<orv::PezzoZona> {
  std::size_t operator()(const orv::PezzoZona& p) const noexcept { return p.hashValue(); }
};

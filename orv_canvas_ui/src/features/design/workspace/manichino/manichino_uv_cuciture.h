#pragma once

// CuciturePennello: the seam stitcher of one stroke painted on a body's skin. The mapped
// points of each view sample (the point under the pen and the stroke's centre placed on the
// neighbouring islands the brush reaches) are followed as trails, one per island; the trail
// under the pen is painted live, the others wait and are painted as pieces of their own when
// they end, so a stroke that crosses a UV seam goes on in the other island's chart. The
// answer is a list of canvas steps the UV paint controller runs. UV units (0..1) throughout.

#include <QPointF>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace orv::ui {

// One point on the skin.
struct PuntoSullaPelle {
  QPointF uv;
  // Pen pressure, 0.05..1.
  double pressione = 1;
  // UV units per view pixel across the stroke here; none when not measured.
  std::optional<double> densita;
  // The island under the point: 0 none, 1..254 an island, 255 a shared cell.
  int isola = 0;

  friend bool operator==(const PuntoSullaPelle&, const PuntoSullaPelle&) = default;
};

// Opens a canvas stroke piece at the brush width × fattore, clipped to the island.
struct ApriTratto {
  double fattore = 1;
  int isola = 0;
  friend bool operator==(const ApriTratto&, const ApriTratto&) = default;
};
// Stamps and records one point.
struct TimbraPunto {
  PuntoSullaPelle punto;
  friend bool operator==(const TimbraPunto&, const TimbraPunto&) = default;
};
// Closes the canvas stroke piece.
struct ChiudiTratto {
  friend bool operator==(const ChiudiTratto&, const ChiudiTratto&) = default;
};
using PassoTela = std::variant<ApriTratto, TimbraPunto, ChiudiTratto>;

class CuciturePennello {
 public:
  explicit CuciturePennello(double soglia = 0.06) : soglia_(soglia) {}

  double soglia() const { return soglia_; }
  // The edge width: how far a trail that ends at, or begins across, a seam is pulled past
  // it. 0 turns extensions off.
  double larghezza = 0;

  // The steps of one sample: the point under the pen (none off the body) and its edge points.
  std::vector<PassoTela> campione(const std::optional<PuntoSullaPelle>& principale,
                                  const std::vector<PuntoSullaPelle>& bordi);
  // The closing steps of the stroke.
  std::vector<PassoTela> fine();

 private:
  struct Catena {
    QPointF testa;
    int isola = 0;
    std::vector<PuntoSullaPelle> recenti;
    bool oltreCucitura = false;
    std::vector<PuntoSullaPelle> inAttesa;
    std::optional<PuntoSullaPelle> ultimoDipinto;
    bool interrotta = false;
    std::optional<double> fattore;
    int principali = 0;
    int segni = 1;

    void segna(const PuntoSullaPelle& p);
  };
  using CatenaPtr = std::shared_ptr<Catena>;

  void dipingiFinite(std::vector<PassoTela>& passi);
  void svuota(Catena& c, std::vector<PassoTela>& passi);
  std::optional<PuntoSullaPelle> allungato(const PuntoSullaPelle& a, const PuntoSullaPelle& b) const;
  double fattoreDi(Catena& c);

  double soglia_;
  std::vector<CatenaPtr> vive_;
  std::vector<CatenaPtr> finite_;
  CatenaPtr corrente_;
  CatenaPtr guida_;
  int cambi_ = 0;
  std::vector<double> densitaPrima_;
  CatenaPtr prima_;
  std::map<int, double> fattoriIsola_;
};

// The width factor of a piece on another island: the ratio of its UV density to the first
// island's, kept within 0.5..1, and 1 when within 0.1 of 1 (or without a first density).
double fattoreDiLarghezza(double densita, double densitaPrima);
// The element at index count ÷ 2 of the sorted values; 0 for none.
double mediana(std::vector<double> valori);

}  // namespace orv::ui

#pragma once

// The stroke stamper every brush stroke passes through, live or replayed: it smooths the
// path, walks it at the brush's spacing and gives one stamp per step with a per-stroke
// random sequence seeded from the stroke's first position, so a replay receives the
// stamps it got live.

#include <QPointF>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orv_design_core/src/brushes/gpu_brush_kind.h"
#include "orv_design_core/src/pen_input/gpu_pointer_sample.h"

namespace orv {

// The piece of the smoothed path a pen lays for one sample segment, as the CPU pen lays its
// segments: a quadratic curve from the middle of the segment before (the stroke's first
// sample for the first segment) through the pull of the segment's first sample to the
// middle of the segment, and the pressures at the segment's two samples. The last half of
// the stroke's last segment is a piece of its own, laid when the stroke ends.
struct PezzoDiPenna {
  double daX = 0, daY = 0;
  double perX = 0, perY = 0;
  double aX = 0, aY = 0;
  double pressioneDa = 0, pressioneA = 0;

  friend bool operator==(const PezzoDiPenna&, const PezzoDiPenna&) = default;
};

// Where the stroke's previous stamp lay and the pressure and tilt it was sized by.
struct TimbroPrima {
  double x = 0, y = 0;
  double pressione = 0, inclinazione = 0;

  friend bool operator==(const TimbroPrima&, const TimbroPrima&) = default;
};

struct Timbro {
  double x = 0;
  double y = 0;
  double pressione = 0;
  double inclinazione = 0;
  double azimut = 0;
  double caso = 0;
  double angolo = 0;
  double distanza = 0;
  double seme = 0;
  // The length of the sample segment the stamp lies on, 0 for the stroke's first stamp.
  double segmento = 0;
  // The sample that segment starts from (for the first stamp, the stroke's first sample).
  double daX = 0;
  double daY = 0;
  // The first stamp of a segment carries its pen piece; the segment's other stamps are
  // marked as laid by it.
  std::optional<PezzoDiPenna> pezzo = std::nullopt;
  bool nelPezzo = false;
  // The stamp this stroke laid before this one (none for the stroke's first): an eraser's
  // stamp takes only what that one left it to take.
  std::optional<TimbroPrima> prima = std::nullopt;

  friend bool operator==(const Timbro&, const Timbro&) = default;
};

std::string toString(const Timbro& timbro);

struct ConfigPennello;

class TimbriDelTratto {
 public:
  explicit TimbriDelTratto(const ConfigPennello& config);

  // The stamps of the next batch of the stroke; batches continue each other.
  std::vector<Timbro> timbra(const std::vector<GpuPointerSample>& campioni);
  // The same, added to `out`.
  void timbra(const std::vector<GpuPointerSample>& campioni, std::vector<Timbro>& out);
  // What the stroke still holds when it ends. A pen keeps its first stamp until the first
  // segment says how fast the hand went and where its first piece runs, so a stroke that
  // never left its first point gives that stamp here; a pen that moved gives the piece of
  // the last half of its last segment, which no later sample will lay.
  std::vector<Timbro> chiudi();
  // Spacing between stamps in engine pixels.
  double passo() const;

  static std::uint32_t _semeDel(double x, double y);

 private:
  void _segmento(const GpuPointerSample& p0, const GpuPointerSample& p1, const GpuPointerSample& p2,
                 double passo, std::vector<Timbro>& out);
  double _prossimoRand();
  void emetti(const GpuPointerSample& s, double angolo, double distanza, double segmento,
              const GpuPointerSample& da, std::vector<Timbro>& out);

  GpuBrushKind kind_;
  double baseRadius_;
  bool machineSimulation_;
  double spacingFrac_;
  bool shapeMask_;
  std::optional<QPointF> origineSeme_;
  std::optional<GpuPointerSample> ultimo_;
  std::optional<GpuPointerSample> penultimo_;
  bool attendeIlPrimo_;
  std::optional<Timbro> primo_;
  // The pen's last laid piece and the segment it was laid for.
  std::optional<PezzoDiPenna> ultimoPezzo_;
  Timbro ultimoSegmento_;
  std::optional<TimbroPrima> ultimoTimbro_;
  double resto_ = 0;
  double percorso_ = 0;
  std::uint32_t stato_ = 0x9e3779b9u;
  double seme_ = 0;
};

}  // namespace orv

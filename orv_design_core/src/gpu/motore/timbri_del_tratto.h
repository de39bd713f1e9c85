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

#include "orv_design_core/src/gpu_brush_kind.h"
#include "orv_design_core/src/gpu_pointer_sample.h"

namespace orv {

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
  // What the stroke still holds when it ends: a pen with speed opacity keeps its first stamp
  // until the first segment says how fast the hand went, so a stroke that never left its
  // first point gives that stamp here.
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
  double resto_ = 0;
  double percorso_ = 0;
  std::uint32_t stato_ = 0x9e3779b9u;
  double seme_ = 0;
};

}  // namespace orv

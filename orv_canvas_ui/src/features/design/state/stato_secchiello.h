#pragma once

// Working state of the smart bucket: widening, the layer whose lines it follows and the
// widening gesture with its live preview.

#include <QPointF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orv_metal_canvas/src/gpu_layer_pixels.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

using ContornoScena = std::vector<QPointF>;

class StatoSecchiello {
 public:
  // 32 of 255, as a percentage.
  static constexpr double kAllargamentoIniziale = 12.549019607843137;
  static constexpr int kChiusuraBuchi = 6;

  double allargamento = kAllargamentoIniziale;
  // Nothing, or a layer that no longer exists, means the active layer.
  std::optional<QString> livelloLineeId;
  bool chiudiBuchi = false;
  std::optional<QPointF> inizioGesto;
  double allargamentoInizio = kAllargamentoIniziale;
  std::optional<metal::GpuLayerPixels> pixelLinee;
  int semeColonna = 0;
  int semeRiga = 0;
  ValueNotifier<std::optional<double>> allargamentoMostrato{std::nullopt};
  ValueNotifier<std::optional<std::vector<ContornoScena>>> anteprimaContorni{std::nullopt};

  // Fill tolerance in 0..255.
  int tolleranza() const;
  int chiusura() const { return chiudiBuchi ? kChiusuraBuchi : 0; }
  // Sets the seed pixel, clamped into the lines layer's pixels when they are known.
  void impostaSeme(int colonna, int riga);

  // Ends a fill or gesture; widening, lines layer and hole closing stay.
  void finisci();
  void dispose();
};

}  // namespace orv::ui

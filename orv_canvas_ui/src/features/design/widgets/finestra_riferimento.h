#pragma once

// The floating reference window over the canvas: a bar that drags it, one picture shown
// whole (a tap with the eyedropper on reports where, as fractions of the picture; two
// fingers resize the window), the source chips, the eyedropper and the shrink button. It
// keeps no state: the editor builds it again on every change. Keyed "finestra_riferimento".

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>
#include <set>

#include "orv_canvas_ui/src/features/design/state/fonte_riferimento.h"
#include "platform/src/haptics.h"

namespace orv::ui {

struct FinestraRiferimentoProps {
  std::optional<QImage> immagine;
  FonteRiferimento fonte = FonteRiferimento::cliente;
  std::set<FonteRiferimento> fontiPronte;
  bool contagocce = false;
  double larghezza = 300;
  std::function<void(QPointF)> onSposta;
  std::function<void()> onInizioScala;
  std::function<void(double)> onScala;
  std::function<void(FonteRiferimento)> onFonte;
  std::function<void()> onContagocce;
  std::function<void()> onRiduci;
  std::function<void(QPointF)> onColore;
};

class FinestraRiferimento final : public QWidget {
 public:
  // The picture area is this much of the width high.
  static constexpr double kRapportoFoto = 0.72;
  // The bar, the gap and the row of chips below the picture, with the margins.
  static constexpr double kAltezzaResto = 90;

  FinestraRiferimento(FinestraRiferimentoProps props, Haptics& haptics, QWidget* parent = nullptr);

  // The window's height for a width.
  static double altezzaPer(double larghezza) { return kRapportoFoto * larghezza + kAltezzaResto; }
};

}  // namespace orv::ui

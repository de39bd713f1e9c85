#pragma once

// A sheet's print size against what the device can hold: its long side in pixels at the
// chosen dpi, how many layers it may have, and the sheet card's choice applied.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/string_table.h"

namespace orv::ui {

class DesignScreenTelaGrande {
 public:
  // Where the refusals go (a snack with the string key and its values); tests and headless
  // use see none.
  using Notice = std::function<void(const QString& key, const StringParams& params)>;

  explicit DesignScreenTelaGrande(DesignScreenState& state, Notice notice = {})
      : s_(state), notice_(std::move(notice)) {}

  std::optional<int> _puntiPerPolliceAttivi() const;
  std::optional<int> _latoLungoScelto() const;
  int _livelliPossibili(std::optional<int> dpi, double widthMm, double heightMm) const;
  int _livelliPossibiliAdesso() const;
  // Whether the sheet can take one more layer; a refusal is noticed.
  bool _cePostoNelFoglio(int index) const;
  int _foglioDellEditor() const;
  // Widths and heights are kept within 40..2000 mm; a sheet left over its cap keeps its
  // layers and is only warned.
  void _applicaFoglio(int dpi, double widthMm, double heightMm);
  // The sheet card for the request now held, centred over the canvas by its owner; none
  // while no card is asked for. Applying or closing it clears the request.
  QWidget* _foglioSopraLaTela(QWidget* parent) const;

 private:
  DesignCanvasSheetPtr sheetAt(int index) const;

  DesignScreenState& s_;
  Notice notice_;
};

}  // namespace orv::ui

#pragma once

// The patch of skin the machine practice's strokes are painted on. Points are pixels of
// the sheet.

#include <QSizeF>
#include <cstdint>
#include <memory>

#include "orv_canvas_ui/src/features/design/workspace/scuola/macchinetta/scuola_macchinetta_stato.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

// 0xFFF3F4F6 mixed 7 % towards the accent.
std::uint32_t colorePelle(std::uint32_t accento);

class _PellePainter {
 public:
  _PellePainter(std::shared_ptr<StatoMacchinetta> stato, std::uint32_t colore);

  const std::shared_ptr<StatoMacchinetta>& stato() const { return stato_; }
  // The skin and the practice layer, then the stroke being drawn over them: a sheet may
  // keep the first as an image while a stroke is drawn.
  void paint(Canvas& canvas, QSizeF size) const;
  void paintFondo(Canvas& canvas, QSizeF size) const;
  void paintVivo(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const _PellePainter& vecchio) const;

 private:
  std::shared_ptr<StatoMacchinetta> stato_;
  std::uint32_t colore_;
};

}  // namespace orv::ui

#pragma once

// The palettes of the colour popup, from the editor's side: the panel with its actions, and
// palettes shared as a text file, imported from one, or made from a photo's main colours.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QString>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/colore/tavolozze.h"

namespace orv::ui {

class PannelloTavolozze;

class DesignScreenTavolozze {
 public:
  explicit DesignScreenTavolozze(DesignScreenState& state) : s_(state) {}

  // The store is read first, before anything can change it.
  PannelloTavolozze* _pannelloTavolozze();
  // "Verde / Blu #2" is shared as Verde_Blu_2.gpl; an empty name as "tavolozza".
  static QString _nomeDelFile(const QString& nome);
  QCoro::Task<void> _condividiTavolozza(Tavolozza tavolozza);
  QCoro::Task<void> _importaTavolozza();
  QCoro::Task<void> _tavolozzaDaFoto();
  void _tavolozzaDaImmagine(const QImage& image, const QString& nome);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

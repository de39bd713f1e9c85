#pragma once

// The ink the GPU engine had drawn for a sheet the user left, kept so the sheet can go on
// being shown as a passive sheet without the engine. Made once per kept sheet.

#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <optional>

namespace orv::ui {

struct InchiostroDelFoglio {
  // The signature of the sheet's layers when the ink was kept.
  std::uint64_t firmaLivelli = 0;
  // The part of the sheet the engine canvas covered; none when it covered the whole sheet.
  std::optional<QRectF> finestra;
  // The zoom of that window; 1 without one.
  double zoomFinestra = 1;
  // The engine canvas's logical size, kept only without a window.
  std::optional<QSizeF> misuraTela;
  // The skin age in years in force when the ink was kept.
  double anni = 0;
};

}  // namespace orv::ui

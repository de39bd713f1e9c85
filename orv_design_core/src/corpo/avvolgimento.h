#pragma once

// A 2D design tried on the body: its placement over the view (PosaAvvolgimento), one
// applied wrap with its JSON (AvvolgimentoFatto), the fade where the skin turns away
// (SfumaDiTaglio) and the print of the design along the line of sight into the skin
// texture (avvolgiSullaPelle).

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/corpo/posa_corpo.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

struct PosaAvvolgimento {
  double cx = 0.5;
  double cy = 0.5;
  // A fraction of the view's shortest side.
  double w = 0.45;
  // Radians, clockwise on the screen.
  double rot = 0.0;
  double op = 0.9;

  // Before rotation, centred on the placement's centre.
  QRectF rettangolo(QSizeF vista, QSizeF disegno) const;
  // Width clamped to 0.03..3.0 and opacity to 0.05..1.0; a non-finite value keeps the old.
  PosaAvvolgimento copia(std::optional<double> centroX = std::nullopt,
                         std::optional<double> centroY = std::nullopt,
                         std::optional<double> larghezza = std::nullopt,
                         std::optional<double> rotazione = std::nullopt,
                         std::optional<double> opacita = std::nullopt) const;
  Json toJson() const;
  // Nothing when a present key holds something other than a finite number.
  static std::optional<PosaAvvolgimento> fromJson(const Json& json);
  friend bool operator==(const PosaAvvolgimento&, const PosaAvvolgimento&) = default;
};

struct AvvolgimentoFatto {
  QByteArray png;
  PosaAvvolgimento posa;
  CameraMaglia cam;
  QSizeF riq;
  PosaCorpo ossa;

  Json toJson() const;
  // Nothing for an entry to skip: no image bytes, no positive view size, or a present
  // key of "posa", "cam" or "riq" that is not a finite number.
  static std::optional<AvvolgimentoFatto> fromJson(const Json& json);
};

struct SfumaDiTaglio {
  // Full from a facing of 0.342, nothing at 0.139 or below, smooth between.
  static double forza(double diFronte);
  // The linear ramp before smoothing.
  static double rampa(double diFronte);
};

// A new skin of the skin's size with the design printed, or nothing when nothing would be.
std::optional<QImage> avvolgiSullaPelle(const QImage& disegno, const QImage& pelle,
                                        const PianoAvvolgimento& piano, const PosaAvvolgimento& posa);

}  // namespace orv

#pragma once

// The 3D body lesson view's threads: lesson lines and strokes on the body turned into thin
// ribbons of triangles, each placed in the body's far-to-near triangle order right after the
// triangles behind it, so that one triangle list draws the body and its lines and the nearer
// skin hides them without a depth buffer.

#include <QPointF>
#include <array>
#include <cstdint>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_corpo_zone_3d.h"
#include "orv_design_core/src/corpo/camera_maglia.h"

namespace orv::ui {

// A stroke on the posed body: three numbers per point in the posed mesh's model space, the
// mesh vertex whose skin each point shows, its width in model units; a seam stroke is drawn
// in the lesson colour, any other in violet.
struct TrattoSulCorpo {
  static constexpr std::uint32_t kViola = 0xFF4A3A8C;
  std::vector<double> punti;
  std::vector<std::int32_t> vertici;
  double larghezza = 0.0024;
  bool cucitura = false;
};

// A thread to draw on the body during one paint.
struct _Filo {
  // View positions, view depths (larger is nearer) and the mesh vertex of each point.
  std::vector<QPointF> punti;
  std::vector<double> profondita;
  std::vector<int> vertici;
  // Made from a stroke (drawn wherever it projects) rather than from a lesson line (drawn
  // only between vertices on visible triangles).
  bool daTratto = false;
  // View pixels.
  double larghezza = 2;
  std::uint32_t colore = 0xFF000000;
  bool tratteggiato = false;
  bool freccia = false;

  // A lesson line at its vertices' projected places.
  static _Filo dallaPelle(const ProiezioneMaglia& proiezione, const LineaSulCorpo& linea,
                          std::uint32_t colore, double larghezza);
};

// One triangle of a thread, drawn after visible body triangle `dopo` (-1: before them all).
struct _Striscia {
  std::array<QPointF, 3> punti{};
  // The mesh vertices whose texture coordinates the corners take.
  std::array<int, 3> vertici{};
  int dopo = -1;
  std::uint32_t colore = 0xFF000000;
};

// The threads' triangles in drawing order: dashes of 4 widths with gaps of 2.5 widths for a
// dashed thread, an arrowhead after a thread's last piece when it has one.
std::vector<_Striscia> _strisceDeiFili(const ProiezioneMaglia& proiezione, const std::vector<_Filo>& fili);

}  // namespace orv::ui

#pragma once

// Which road draws the editor: the engine's view whenever the engine's OpenGL 3.3 core
// context starts, the CPU painter when it cannot or when the start-up was told so; and the
// log line that says which road and why.

#include <QString>
#include <functional>

namespace orv::ui {

// What starting the engine's OpenGL context gave: the renderer's name, or why it failed.
struct AvvioDelMotore {
  bool acceso = false;
  QString dettaglio;
};
AvvioDelMotore avviaIlContestoDelMotore();

struct StradaDelDisegno {
  bool motore = false;
  QString riga;
};
// `scelta`: what the start-up was told (ZR_DESIGN_VISTA_MOTORE); "0" keeps the CPU painter
// without trying the engine.
StradaDelDisegno scegliLaStrada(const QString& scelta, const std::function<AvvioDelMotore()>& avvia);

}  // namespace orv::ui

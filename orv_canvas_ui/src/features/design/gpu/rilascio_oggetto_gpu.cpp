#include "orv_canvas_ui/src/features/design/gpu/rilascio_oggetto_gpu.h"

namespace orv::ui {

QString toString(RilascioOggettoGpu value) {
  switch (value) {
    case RilascioOggettoGpu::soloAzzera:
      return QStringLiteral("RilascioOggettoGpu.soloAzzera");
    case RilascioOggettoGpu::azzeraERicostruisci:
      return QStringLiteral("RilascioOggettoGpu.azzeraERicostruisci");
    case RilascioOggettoGpu::soloBake:
      return QStringLiteral("RilascioOggettoGpu.soloBake");
    case RilascioOggettoGpu::bakeERicostruisci:
      return QStringLiteral("RilascioOggettoGpu.bakeERicostruisci");
  }
  return {};
}

}  // namespace orv::ui

#pragma once

// Where an AI edit turn should act: the marks drawn over the image (sent as a markup
// picture) and the zone painted on it (sent as a mask), the brush of that zone, and the
// rules that turn a touch into a zone stroke. Every value is held per host session.

#include <QByteArray>
#include <QPointF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_design_core/src/photo/zona_maschera.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// Each mark is a list of points as fractions of the marked image's width and height.
using SegnoModifica = std::vector<QPointF>;

class SegniNotifier : public StateNotifier<std::vector<SegnoModifica>> {
 public:
  SegniNotifier() : StateNotifier({}) {}
  void cancellaTutti() { setState({}); }
};

extern const NotifierProvider<SegniNotifier> segniModificaProvider;
extern const NotifierProvider<StateNotifier<bool>> segnaAccesoProvider;
// No strokes, not inverted, softness 0.02 at first.
extern const NotifierProvider<StateNotifier<ZonaMaschera>> zonaModificaProvider;
extern const NotifierProvider<StateNotifier<bool>> dipingiZonaAccesoProvider;
// The zone brush's diameter in the units of the image's box on the sheet; 30 at first.
extern const NotifierProvider<StateNotifier<double>> pennelloZonaProvider;

// The stroke width of the marks for an image whose shorter side has that many pixels:
// 1.2 % of it, kept within 3..40.
double spessoreSegno(double latoCorto);
// The marks in red at that pixel size; none when every mark is empty, a side is below 1 or
// the encoder gives nothing.
std::optional<QByteArray> pngDeiSegni(const std::vector<SegnoModifica>& segni, int width, int height);

// A one-point brush stroke whose radius is the diameter's half as a fraction of the width,
// within 0.001..0.5; 0.04 when the width is not above 0.
ZonaTratto trattoZona(QPointF punto, double diametro, double larghezza);
// The position as fractions of the size, each within 0..1; 0 on a side not above 0.
QPointF _norma(QPointF posizione, QSizeF dimensione);

}  // namespace orv::ui

#pragma once

// The painters of the course's body plates: the flat front-and-back figure with its
// teaching overlay and its live marks (a lit zone, a wrong zone, a placed piece), and the
// size plate's three roses that thicken and blur with the years. Both paint on the canvas
// interface and say when a new painter must paint again.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"
#include "platform/src/base/change_notifier.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

enum class ModoCorpo { mappa, flusso, lato, pieghe, invecchia, manica, prova };

// A piece placed on the figure; the direction runs from its foot to its head, none when it
// was only tapped.
struct PezzoMesso {
  VistaCorpo vista = VistaCorpo::davanti;
  QPointF punto{};
  std::optional<QPointF> direzione{};
  friend bool operator==(const PezzoMesso&, const PezzoMesso&) = default;
};

using ZonaDellaVista = std::optional<std::pair<VistaCorpo, ZonaCorpo>>;
using OsservaZona = ValueNotifier<ZonaDellaVista>;
using OsservaPezzo = ValueNotifier<std::optional<PezzoMesso>>;

class CorpoPainter {
 public:
  // The observables belong to the caller, who disposes them.
  CorpoPainter(std::uint32_t colore, QString etichettaDavanti, QString etichettaDietro, ModoCorpo modo,
               std::shared_ptr<OsservaZona> zonaAccesa, std::shared_ptr<OsservaZona> sbagliata = nullptr,
               std::shared_ptr<OsservaPezzo> pezzo = nullptr);

  // A change of any observable repaints.
  const std::shared_ptr<ChangeNotifier>& ridisegno() const { return ridisegno_; }
  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const CorpoPainter& vecchio) const;

 private:
  std::uint32_t colore_;
  QString etichettaDavanti_;
  QString etichettaDietro_;
  ModoCorpo modo_;
  std::shared_ptr<OsservaZona> zonaAccesa_;
  std::shared_ptr<OsservaZona> sbagliata_;
  std::shared_ptr<OsservaPezzo> pezzo_;
  std::shared_ptr<ChangeNotifier> ridisegno_;
};

// The size plate's drawing: roses of 3, 6 and 10 cm aged by `anni` years.
class DimensionePainter {
 public:
  DimensionePainter(std::shared_ptr<ValueNotifier<double>> anni, std::uint32_t colore,
                    std::shared_ptr<const std::vector<QString>> etichette);

  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const DimensionePainter& vecchio) const;
  const std::shared_ptr<ValueNotifier<double>>& anni() const { return anni_; }

  // Pixels per millimetre on a drawing h high.
  static double pixelPerMm(double h) { return 0.62 * h / 100; }
  // The line's width in pixels and its blur sigma (0: sharp) after y years.
  static double larghezzaLinea(double anni, double k) { return (0.06 * anni + 0.35) * k; }
  static double sigmaSfocatura(double anni, double k) { return anni > 0 ? anni * 0.012 * k + 0.2 : 0; }

 private:
  std::shared_ptr<ValueNotifier<double>> anni_;
  std::uint32_t colore_;
  std::shared_ptr<const std::vector<QString>> etichette_;
};

}  // namespace orv::ui

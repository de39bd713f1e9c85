#pragma once

// The flat drawings of the course's three tattoo machines (coil, rotary, pen) in metal
// shading: one part lit in the accent colour or marked grey as a wrong answer, the moving
// parts placed for the strike's phase, and, when given, the legend of part names with a
// leader line to the lit part and a caption of what happens at that phase. Laid out for a
// 16:9 area: the machine takes x 0 to 0.7, the legend the rest.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchine_dati.h"
#include "platform/src/base/change_notifier.h"

namespace orv {
class AnimationController;
class Canvas;
}  // namespace orv

namespace orv::ui {

// A phase that can be listened to: the plate's strike animation, or a still one.
class FaseMacchina {
 public:
  explicit FaseMacchina(std::shared_ptr<ValueNotifier<double>> fissa);
  explicit FaseMacchina(std::shared_ptr<AnimationController> animazione);

  double valore() const { return leggi_(); }
  const std::shared_ptr<ChangeNotifier>& avvisa() const { return avvisa_; }

 private:
  std::shared_ptr<ChangeNotifier> avvisa_;
  std::function<double()> leggi_;
};

using PezzoOsservato = ValueNotifier<std::optional<int>>;

// The rotary machine's crank pin: a circle of 0.035 of the height round (0.53, 0.28) on a
// 16:9 area, straight above at phase 0, turning clockwise.
QPointF pernoRotativa(double fase);
// The top of the rotary needle bar, hung from the pin by a rod 0.2 of the height long that
// stays upright: 0.445 at phase 0, 0.515 at half a cycle.
double cimaBarraRotativa(double fase);

class MacchinaPainter {
 public:
  struct Opzioni {
    // One per part in list order; empty: no legend.
    std::vector<QString> nomi;
    // The caption at a phase; none or an empty text draws none.
    std::function<std::optional<QString>(double)> momento;
    // The label of the rotary and pen dimension line.
    QString quota;
    std::shared_ptr<PezzoOsservato> sbagliato;
  };

  MacchinaPainter(std::uint32_t colore, FaseMacchina fase, MacchinaScuola macchina,
                  std::shared_ptr<PezzoOsservato> scelto, Opzioni opzioni = {});

  // The phase, the selection and the wrong part, when there is one, repaint.
  const std::shared_ptr<ChangeNotifier>& ridisegno() const { return ridisegno_; }
  // Nothing for a drawing of no width or height.
  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const MacchinaPainter& vecchio) const;

  MacchinaScuola macchina() const { return macchina_; }

 private:
  std::uint32_t colore_;
  FaseMacchina fase_;
  MacchinaScuola macchina_;
  std::shared_ptr<PezzoOsservato> scelto_;
  Opzioni opzioni_;
  std::shared_ptr<ChangeNotifier> ridisegno_;
};

}  // namespace orv::ui

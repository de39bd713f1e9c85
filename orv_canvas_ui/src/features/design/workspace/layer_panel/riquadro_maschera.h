#pragma once

// The mask box of the layer in use: without a mask, one pill that adds it; with one, the
// pills that hide and restore through it, invert it, switch it off, apply or remove it, and
// end its editing. Each pill hands its action to the owner.

#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/bridge/layer_info.h"
#include "platform/src/haptics.h"

class QPainter;

namespace orv::ui {

// In this order.
enum class AzioneMaschera { aggiungi, nascondi, rimetti, fine, spegni, inverti, applica, togli };

QString azioneMascheraName(AzioneMaschera azione);
// The action of that name; none for a name no action has.
std::optional<AzioneMaschera> azioneMascheraDalNome(const QString& name);

// The small preview of a mask: white (black when inverted) with its strokes in black (white
// when inverted), eraser strokes in the ground's colour, under a 60 % white veil when off.
class AnteprimaMaschera {
 public:
  static void paint(QPainter& painter, QSizeF box, const MascheraInfo& mask);
  // 48 wide and as high as the sheet's proportion asks; a sheet of width 0 counts as 1.
  static QSizeF dimensione(QSizeF sheet);
};

class RiquadroMaschera : public QWidget {
  Q_OBJECT
 public:
  RiquadroMaschera(const QString& layerName, std::optional<MascheraInfo> mask,
                   std::function<void(AzioneMaschera)> onAction, Haptics& haptics, QWidget* parent = nullptr);

  // A selection click, then the action to the owner.
  void _tocca(AzioneMaschera azione);

 private:
  std::function<void(AzioneMaschera)> onAction_;
  Haptics& haptics_;
};

}  // namespace orv::ui

#pragma once

// The mask box of the layer in use: without a mask, one pill that adds it; with one, the
// pills that hide and restore through it, invert it, switch it off, apply or remove it, and
// end its editing. Each pill hands its action to the owner.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/layer_info.h"
#include "platform/src/haptics.h"

namespace orv::ui {

enum class AzioneMaschera { aggiungi, applica, fine, inverti, nascondi, rimetti, spegni, togli };

QString azioneMascheraName(AzioneMaschera azione);
// The action of that name; none for a name no action has.
std::optional<AzioneMaschera> azioneMascheraDalNome(const QString& name);

class RiquadroMaschera : public QWidget {
  Q_OBJECT
 public:
  RiquadroMaschera(const QString& layerName, std::optional<MascheraInfo> mask,
                   std::function<void(AzioneMaschera)> onAction, Haptics& haptics, QWidget* parent = nullptr);
};

}  // namespace orv::ui

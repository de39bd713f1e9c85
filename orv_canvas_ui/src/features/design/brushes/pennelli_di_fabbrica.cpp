#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"

#include "orv_design_core/src/brushes/brush_registry.h"

namespace orv::ui {
namespace {

const QLatin1String kMio("#mio");

}  // namespace

bool ePennelloMio(const QString& brushId) {
  return brushId.contains(kMio);
}

QString pennelloDiOrigine(const QString& brushId) {
  const qsizetype mio = brushId.indexOf(kMio);
  return mio < 0 ? brushId : brushId.left(mio);
}

QHash<QString, StampBrushPtr>& PennelliDiFabbrica::_copie() {
  static QHash<QString, StampBrushPtr> copie;
  return copie;
}

void PennelliDiFabbrica::ricorda() {
  for (const StampBrushPtr& brush : BrushRegistry::instance().all()) {
    if (!brush || ePennelloMio(brush->id) || _copie().contains(brush->id)) continue;
    _copie().insert(brush->id, brush->copyWith({}));
  }
}

StampBrushPtr PennelliDiFabbrica::di(const QString& brushId) {
  const StampBrushPtr kept = _copie().value(pennelloDiOrigine(brushId));
  if (!kept) return nullptr;
  if (!ePennelloMio(brushId)) return kept->copyWith({});
  const StampBrushPtr own = BrushRegistry::instance().byId(brushId);
  StampBrush::Changes changes;
  changes.id = brushId;
  changes.name = own ? own->name : kept->name;
  return kept->copyWith(changes);
}

void PennelliDiFabbrica::_dimentica() {
  _copie().clear();
}

}  // namespace orv::ui

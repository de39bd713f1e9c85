#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_zona_selezione.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/widgets/design_zona_pannello.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

void DesignScreenZonaSelezione::_zonaDaRettangolo(const QRectF& rect) {
  const QRectF r = rect.normalized();
  if (r.width() < 1 || r.height() < 1) return;
  const FormaZona forma = _zonaOvale() ? FormaZona::ovale : FormaZona::rettangolo;
  s_._zonaDellaSelezione.aggiungiPezzo(PezzoZona{forma, {r.topLeft(), r.bottomRight()}, false});
}

void DesignScreenZonaSelezione::_zonaDalContorno(const std::vector<QPointF>& punti) {
  if (punti.size() < 3) return;
  s_._zonaDellaSelezione.aggiungiPezzo(PezzoZona{FormaZona::contorno, punti, false});
}

void DesignScreenZonaSelezione::_zonaToccoAVuoto() {
  if (s_._zonaDellaSelezione.modo() == ModoZona::nuova) s_._zonaDellaSelezione.pulisci();
}

bool DesignScreenZonaSelezione::_zonaOvale() const {
  return s_._zonaDellaSelezione.forma() == FormaSelezione::ovale;
}

void DesignScreenZonaSelezione::_salvaZona() {
  ZonaDellaSelezione& zona = s_._zonaDellaSelezione;
  if (!zona.haZona()) return;
  const DesignCanvasSheetPtr sheet = CanvasStateAccessors(s_)._activeCanvasSheet();
  if (!sheet || !sheet->zoneSalvate) return;
  const QString n = QString::number(sheet->zoneSalvate->size() + 1);
  const QString nome = S::current()->t(QStringLiteral("design.zona_nome"), {{QStringLiteral("n"), n}});
  sheet->zoneSalvate->push_back(ZonaSalvata{nome, zona.zona()});
  zona.notifyListeners();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
}

DesignBarraZona* DesignScreenZonaSelezione::_buildBarraZona(QWidget* parent) {
  return new DesignBarraZona(s_._zonaDellaSelezione, parent);
}

ZonaSulFoglioPainter DesignScreenZonaSelezione::_zonaSulFoglio(const QSizeF& foglio) const {
  ZonaSulFoglioPainter painter;
  painter.zona = &s_._zonaDellaSelezione;
  painter.foglio = QRectF(QPointF(), foglio);
  if (s_._marqueePointer && s_._marqueeStart && s_._marqueeCurrent && _zonaOvale())
    painter.marquee = QRectF(*s_._marqueeStart, *s_._marqueeCurrent).normalized();
  painter.zoom = s_._viewport().scale();
  return painter;
}

}  // namespace orv::ui

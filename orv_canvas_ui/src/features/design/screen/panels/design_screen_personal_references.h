#pragma once

// The personal reference library in the editor: a floating panel of the pictures of one
// tattoo style, chips to change the style, a gallery picture added to the library under it,
// and a picture dragged out of it onto the sheet.

#include <qcoro/qcorotask.h>

#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

struct PannelloRiferimentiProps;

// The chips: the known styles, the library's and the active one, once each, in character
// order.
std::vector<QString> personalRefChips(const QStringList& known, const std::vector<QString>& library,
                                      const QString& active);

class DesignScreenPersonalReferences {
 public:
  explicit DesignScreenPersonalReferences(DesignScreenState& state) : s_(state) {}

  void _togglePersonalRefPopup();
  void _hidePersonalRefPopup();
  bool _personalRefPopupOpen() const;
  void _rebuildPersonalRefPanel();
  QRectF _personalRefPanelRect() const;
  PannelloRiferimentiProps _personalRefPanelProps();

  // The style chosen in the panel, else the editor's selected style, else "fineline".
  QString _personalRefActiveStyle() const;
  // The library's styles, and the pictures of the active style in the library's order.
  void _reloadPersonalReferences();
  // A gallery picture into the library under the active style, titled after it.
  QCoro::Task<void> _importPersonalReference();
  void _placePersonalRefAtScreenPos(int index, QPointF global);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui

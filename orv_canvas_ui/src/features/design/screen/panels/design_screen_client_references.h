#pragma once

// The client's reference photos of the open project: the floating panel beside the side
// toolbar's button (a grid, one photo enlarged, an import from the gallery), a photo dragged
// out of it onto the sheet as an image of the active layer, and the records the project
// stores them as.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/records/client_reference_record.h"
#include "orv_canvas_ui/src/features/design/state/editor_popups.h"
#include "platform/src/base/widget_key.h"

namespace orv::ui {

class PannelloRiferimenti;
struct PannelloRiferimentiProps;
struct DesignScreenBridge;

// What tells the two reference panels apart, for what they build and do alike: where a
// panel sits, its name, badge and texts, its pictures, and the enlarging, moving, adding and
// dropping of them.
struct ReferencePanelKind {
  EditorPopup popup;
  std::shared_ptr<WidgetKey> DesignScreenBridge::*button;
  double heightFactor;
  double minHeight;
  double maxHeight;
  // The default top without a laid-out button.
  double fallbackTop;
  std::optional<QPointF> CanvasChromeController::*position;
  std::optional<int> CanvasChromeController::*zoom;
  // The overlay's object name, the glyph left of the title (UTF-8), and the string-table
  // keys of the title, the empty grid's text and the add button's tip.
  const char* name;
  const char* badge;
  const char* titleKey;
  const char* emptyKey;
  const char* addKey;
  std::vector<std::optional<QImage>> (*pictures)(const DesignScreenState&);
  // The kind's whole props: referencePanelProps and what only this kind shows.
  PannelloRiferimentiProps (*props)(DesignScreenState&);
  void (*add)(DesignScreenState&);
  void (*hide)(DesignScreenState&);
  void (*place)(DesignScreenState&, int, QPointF);
};

// The pictures of a panel's items, in their order.
template <typename Items>
std::vector<std::optional<QImage>> referencePicturesOf(const Items& items) {
  std::vector<std::optional<QImage>> pictures;
  for (const auto& item : items) pictures.push_back(item.image);
  return pictures;
}

// A reference picture's first frame at its own resolution; none when it does not decode.
std::optional<QImage> referencePictureOf(const QByteArray& bytes);
PannelloRiferimenti* referencePanelOf(const DesignScreenState& s, EditorPopup popup);
// After the text being edited is committed: closes the open panel of that kind, or opens an
// empty one in the editor's window (every other popup closing) on its grid; true when it
// opened, and the caller builds it.
bool toggleReferencePanel(DesignScreenState& s, const ReferencePanelKind& kind);
// The dragged place or the one beside the panel's button, clamped into the window.
QRectF referencePanelRect(DesignScreenState& s, const ReferencePanelKind& kind);
// What both kinds show and do: the kind's name, badge, texts and pictures, the enlarged
// one; adding and closing; back to the grid, a picture enlarged, the header dragged and a
// tile dropped.
PannelloRiferimentiProps referencePanelProps(DesignScreenState& s, const ReferencePanelKind& kind);
// The open panel of that kind rebuilt from the state at its place; nothing while closed.
void rebuildReferencePanel(DesignScreenState& s, const ReferencePanelKind& kind);

// A PNG longer than this is left out of a single-file project.
inline constexpr qsizetype kClientReferenceInlineCap = 2'097'152;

// The records as a save writes them: in a single-file project (no blob writer) a picture
// longer than the cap goes without its picture.
std::vector<ClientReferenceRecord> clientReferencesForSave(std::vector<ClientReferenceRecord> records,
                                                           bool bundle);

class DesignScreenClientReferences {
 public:
  explicit DesignScreenClientReferences(DesignScreenState& state) : s_(state) {}

  void _toggleClientRefPopup();
  void _hideClientRefPopup();
  bool _clientRefPopupOpen() const;
  // The open panel, rebuilt from the state; nothing while closed.
  void _rebuildClientRefPanel();
  // The panel's place in the window: the dragged place or the default one, clamped.
  QRectF _clientRefPanelRect() const;
  PannelloRiferimentiProps _clientRefPanelProps();

  // Picks a gallery photo and appends it; nothing when none is picked or it does not decode.
  QCoro::Task<void> _importClientReference();
  // The photo at `index`, centred at a point on screen, on the active layer of the list
  // being edited (a new layer named after it when the list is empty), as one undo step.
  void _placeClientRefAtScreenPos(int index, QPointF global);
  // Without a laid-out canvas: fitted and centred on the active sheet by the layer service.
  void _importClientReferenceToDraft(int index);

  // Every reference as a record with its picture as PNG (made once per picture), with no cap.
  std::vector<ClientReferenceRecord> _encodeClientReferenceRecords();
  // The loaded records become the whole list.
  void _restoreClientReferences(const std::vector<ClientReferenceRecord>& records);

 private:
  DesignScreenState& s_;
};

// A picture placed from a reference panel at a point on screen: centred there on the active
// layer of the list being edited, fitted within 72 % of the sheet and never enlarged; a new
// layer named `layerName` when the list has none; recorded for undo and saved. False when
// the canvas is not laid out.
bool placeReferencePictureAtScreen(DesignScreenState& s, const QImage& picture, const QString& layerName,
                                   const std::optional<QString>& url, QPointF global);

}  // namespace orv::ui

#pragma once

// The floating panel of reference pictures beside the side toolbar (client photos of the
// project, or the personal library of one style): a header that drags it, an optional strip
// of style chips, and a grid of square tiles, one picture enlarged, a spinner or an empty
// text. A tile with a picture drags out as an 80 x 80 picture; wherever the drag ends the
// panel reports the centre of that picture. The panel keeps no state: the editor builds it
// anew from what it holds.

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace orv::ui {

// Where a panel of this kind sits in a window of `window` size: `stored` (a dragged place)
// or beside `button` (left of it with an 8 px gap, else right of it), else at
// (W - 280, `fallbackTop`); kept 4 px inside (8 px for the place beside the button). Where
// the window is too small the left or top edge wins.
QRectF riferimentiPannelloRect(QSizeF window, double heightFactor, double minHeight, double maxHeight,
                               std::optional<QPointF> stored, std::optional<QRectF> button,
                               double fallbackTop);

struct PannelloRiferimentiProps {
  // The overlay's object name.
  QString name;
  QString title;
  // The glyph at the left of the title ("P" for the personal library).
  QString badge;
  std::vector<std::optional<QImage>> pictures;
  std::optional<int> zoomIndex;
  bool loading = false;
  QString emptyText;
  // The style chips, shown in grid mode only when not empty.
  std::vector<QString> chips;
  QString activeChip;
  std::function<void(const QString&)> onChip;
  // Header buttons; the add button shows in grid mode, back in zoom mode, keep-on-top
  // whenever it has an action.
  QString addTooltip;
  std::function<void()> onAdd;
  std::function<void()> onBack;
  std::function<void()> onKeepOnTop;
  std::function<void()> onClose;
  std::function<void(int)> onZoom;
  // A tile's drag ended: the tile's index and the centre of the drag picture on screen.
  std::function<void(int, QPointF)> onDrop;
  // Each move of a header drag, by its delta.
  std::function<void(QPointF)> onMove;
};

class PannelloRiferimenti final : public QWidget {
 public:
  static constexpr int kWidth = 264;
  static constexpr int kDragSide = 80;

  // Over the whole of `host`; only the card takes pointers.
  explicit PannelloRiferimenti(QWidget* host);

  // The card rebuilt from the props at that rectangle of the host.
  void rebuild(PannelloRiferimentiProps props, QRectF at);
  // The card moved, its content kept (a header drag in progress stays under the pointer).
  void place(QRectF at);
  QWidget* card() const { return card_; }
  // Where the card was last put.
  QRectF placedAt() const { return at_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildCard(const PannelloRiferimentiProps& props);
  QWidget* buildBody(const PannelloRiferimentiProps& props);

  QPointer<QWidget> card_;
  QRectF at_;
};

}  // namespace orv::ui

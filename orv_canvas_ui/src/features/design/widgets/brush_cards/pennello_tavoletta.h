#pragma once

// The scribble area at the top of the brush card: the artist scribbles with the pen or a
// finger and sees, over a faint trace of the raw path, the line as the brush's line
// correction would draw it, in the pen's colour, width and opacity. The strokes stay while
// the card shows the same brush; the clear button empties them.

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/input/correzione_linea.h"
#include "orv_design_core/src/brushes/stamp_brush.h"

class QLabel;
class QPainter;
class QPushButton;

namespace orv::ui {

class DesignBrushStrokePreview;

// One test stroke: the raw pointer points and the corrected ones, in the area's coordinates.
struct _Tratto {
  std::vector<QPointF> grezzi;
  std::vector<QPointF> corretti;
  bool operator==(const _Tratto&) const = default;
};

// Paints the strokes: the raw path 1.2 wide at 28 %, the corrected one in the ink colour
// at the pen width kept within 0.6..40, a single corrected point as a dot.
struct _Scarabocchi {
  static double larghezza(double penWidth);
  static void paint(QPainter& painter, const std::vector<_Tratto>& tratti, QColor ink, double penWidth);
};

class PennelloTavoletta final : public QWidget {
  Q_OBJECT

 public:
  struct Input {
    std::optional<StampBrush> brush;
    QColor penColor = Qt::black;
    double penWidth = 10;
    double penOpacity = 1;
    double correzione = 0.35;
  };

  explicit PennelloTavoletta(Input input, int altezza = 88, QWidget* parent = nullptr);
  // New values from the card; the strokes stay.
  void aggiorna(Input input);

  const std::vector<_Tratto>& tratti() const { return tratti_; }
  // The pen colour with its alpha times the opacity kept within 0.05..1.
  QColor inchiostro() const;

  // Time stamps in milliseconds since any origin; none when unknown.
  void _giu(QPointF p, std::optional<qint64> t);
  void _muovi(QPointF p, std::optional<qint64> t);
  void _su();
  void _pulisci();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void tabletEvent(QTabletEvent* event) override;

 private:
  int _modo() const;
  void _pubblica(std::vector<_Tratto> tratti);

  Input input_;
  std::vector<_Tratto> tratti_;
  CorrezioneLinea correzione_;
  std::optional<qint64> ultimo_;
  bool giu_ = false;
  DesignBrushStrokePreview* anteprima_;
  QLabel* suggerimento_;
  QPushButton* pulisci_;
};

}  // namespace orv::ui

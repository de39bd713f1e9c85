#pragma once

// The kinds of AI jobs the workspace shows (reference, variant, stencil, text, font,
// compose, edit, and generate for anything else), each with its label key, badge letter and
// badge colour; and what a running tile of the loading bar says of its job.

#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/features/design/workspace/bridge/ai_job_bridge_item.h"

class QPainter;

namespace orv::ui {

QString aiBarKindLabelKey(const QString& kind);
// The badge colour (ARGB) and letter of the kind.
std::pair<quint32, QString> aiBarBadgeFor(const QString& kind);

// The state colour of a failed tile.
inline constexpr quint32 kAiTesseraFallita = 0xFFEF5350;

// The texts and bar of a running, suspended or failed job's tile.
struct TesseraInCorsoTesti {
  // The failed red, else the kind's colour.
  quint32 accento = 0;
  QString titolo;
  std::optional<QString> sottotitolo;
  QString stato;
  // 0..1; none while the bar runs without a value.
  std::optional<double> barra;
  friend bool operator==(const TesseraInCorsoTesti&, const TesseraInCorsoTesti&) = default;
};
TesseraInCorsoTesti testiTesseraInCorso(const AiJobBridgeItem& item);

// The badge's letter in white on a square of its colour with corners of 4 px, in `box`.
void disegnaBadgeAi(QPainter& painter, const QRectF& box, const std::pair<quint32, QString>& badge);

// The kind's letter in white on a 15 px square of the kind's colour, drawn by hand: tiles
// come fifty at a time, and a style sheet each would cost more than the tile.
class _KindBadge final : public QWidget {
 public:
  _KindBadge(const QString& kind, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::pair<quint32, QString> badge_;
};

}  // namespace orv::ui

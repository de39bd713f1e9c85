#include "orv_canvas_ui/src/features/design/workspace/genera/tessera_stile_genera.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "orv_canvas_ui/src/features/design/workspace/genera/esempio_stile_painter.h"

namespace orv::ui {
namespace {
constexpr double kRatio = 1.45;
constexpr int kNameHeight = 18;
}  // namespace

TesseraStileGenera::TesseraStileGenera(QString styleId, bool selected, std::function<void()> onTap,
                                       QWidget* parent)
    : QWidget(parent), styleId_(std::move(styleId)), selected_(selected), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("genera-stile-") + styleId_);
  setAccessibleName(nomeStileGenera(styleId_));
  setCursor(Qt::PointingHandCursor);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QColor TesseraStileGenera::groundOf(const QString& styleId) {
  if (styleId == QStringLiteral("oldschool")) return QColor::fromRgba(0xFFE9C46A);
  if (styleId == QStringLiteral("microrealism")) return QColor::fromRgba(0xFF9AA4B2);
  if (styleId == QStringLiteral("blackwork")) return QColor::fromRgba(0xFF1E2430);
  return QColor::fromRgba(0xFFF3F4F6);
}

QSize TesseraStileGenera::sizeHint() const {
  return {72, heightForWidth(72)};
}

int TesseraStileGenera::heightForWidth(int width) const {
  return static_cast<int>(width / kRatio) + kNameHeight;
}

void TesseraStileGenera::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF tile(1, 1, width() - 2, std::max(1.0, width() / kRatio - 2));
  QPainterPath rounded;
  rounded.addRoundedRect(tile, 9, 9);
  painter.fillPath(rounded, groundOf(styleId_));
  painter.save();
  painter.setClipPath(rounded);
  EsempioStilePainter(styleId_).paint(painter, tile);
  painter.restore();
  if (selected_) {
    painter.setPen(QPen(QColor::fromRgba(0xFF2563EB), 2));
    painter.drawPath(rounded);
  }
  QFont font = painter.font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  font.setWeight(selected_ ? QFont::DemiBold : QFont::Normal);
  painter.setFont(font);
  painter.setPen(palette().color(QPalette::WindowText));
  const QRectF nameBox(0, tile.bottom() + 2, width(), kNameHeight - 2);
  painter.drawText(nameBox, Qt::AlignCenter,
                   painter.fontMetrics().elidedText(nomeStileGenera(styleId_), Qt::ElideRight, width()));
}

void TesseraStileGenera::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

}  // namespace orv::ui

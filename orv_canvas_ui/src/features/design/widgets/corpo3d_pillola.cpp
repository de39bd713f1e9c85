#include "orv_canvas_ui/src/features/design/widgets/corpo3d_pillola.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "orv_canvas_ui/src/features/design/widgets/pillola_disegno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/app_theme.h"

namespace orv::ui {
namespace {

constexpr int kBodyPadX = 12;
constexpr int kBodyHeight = 32;
constexpr int kIcon = 16;
constexpr int kBodyGap = 6;

QFont labelFont() {
  // 12.5 px: pixel sizes are whole, so the half goes through the point size at 96 dpi.
  QFont font;
  font.setPointSizeF(12.5 * 72 / 96);
  font.setWeight(QFont::Bold);
  return font;
}

}  // namespace

Corpo3dPillola::Corpo3dPillola(std::function<void()> onTap, const QString& key, QIcon icon,
                               const QString& labelKey, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), icon_(std::move(icon)), label_(S::current()->t(labelKey)) {
  setObjectName(key);
  setCursor(Qt::PointingHandCursor);
  resize(sizeHint());
}

QSize Corpo3dPillola::sizeHint() const {
  return {kBodyPadX * 2 + kIcon + kBodyGap + QFontMetrics(labelFont()).horizontalAdvance(label_),
          kBodyHeight};
}

void Corpo3dPillola::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const OrvPalette& palette = orvPalette(ThemeBrightness::light);
  const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  disegnaPillola(p, pill, palette.surface, palette.border);
  const QRect icon(kBodyPadX, (height() - kIcon) / 2, kIcon, kIcon);
  if (!icon_.isNull()) {
    icon_.paint(&p, icon);
  } else {
    p.setPen(QPen(palette.accent, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(icon).adjusted(2, 2, -2, -2));
  }
  p.setPen(palette.textPrimary);
  p.setFont(labelFont());
  p.drawText(QRect(icon.right() + 1 + kBodyGap, 0, width(), height()), Qt::AlignVCenter, label_);
}

void Corpo3dPillola::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

std::vector<Corpo3dVoce> vociCorpo3d(bool locked) {
  std::vector<Corpo3dVoce> out;
  if (locked) {
    out.push_back({QStringLiteral("corpo3d-sblocca"), QStringLiteral("design.corpo3d_sblocca")});
  } else {
    out.push_back({QStringLiteral("corpo3d-gira"), QStringLiteral("design.corpo3d_gira")});
    out.push_back({QStringLiteral("corpo3d-misure"), QStringLiteral("design.corpo3d_misure")});
    out.push_back({QStringLiteral("corpo3d-blocca"), QStringLiteral("design.corpo3d_blocca")});
  }
  out.push_back({QStringLiteral("corpo3d-stendi"), QStringLiteral("design.corpo3d_stendi")});
  return out;
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/widgets/pillola_riferimento.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "orv_canvas_ui/src/features/design/widgets/pillola_disegno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/app_theme.h"

namespace orv::ui {
namespace {

constexpr int kPadX = 14;
constexpr int kHeight = 34;
constexpr int kShadow = 9;
constexpr QSize kSwatch{16, 12};
constexpr int kGap = 8;

QFont titleFont() {
  QFont font;
  font.setPixelSize(13);
  font.setWeight(QFont::DemiBold);
  return font;
}

}  // namespace

PillolaRiferimento::PillolaRiferimento(std::optional<QColor> colour, std::function<void()> onTap,
                                       Haptics& haptics, QWidget* parent)
    : QWidget(parent),
      colour_(std::move(colour)),
      onTap_(std::move(onTap)),
      haptics_(haptics),
      title_(S::current()->t(QStringLiteral("design.riferimento_titolo"))) {
  setObjectName(QStringLiteral("riferimento_pillola"));
  setCursor(Qt::PointingHandCursor);
  resize(sizeHint());
}

QColor PillolaRiferimento::swatchColour() const {
  return colour_ && colour_->isValid() ? *colour_ : orvPalette(ThemeBrightness::light).accent;
}

QSize PillolaRiferimento::sizeHint() const {
  const int title = QFontMetrics(titleFont()).horizontalAdvance(title_);
  return {kPadX * 2 + kSwatch.width() + kGap + title + kShadow * 2, kHeight + kShadow * 2};
}

void PillolaRiferimento::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF pill = QRectF(rect()).adjusted(kShadow, kShadow - 3, -kShadow, -kShadow - 3);
  disegnaOmbraPillola(p, pill);
  disegnaPillola(p, pill, Qt::white, QColor());
  const QRectF swatch(QPointF(pill.left() + kPadX, pill.center().y() - kSwatch.height() / 2.0),
                      QSizeF(kSwatch));
  p.setPen(Qt::NoPen);
  p.setBrush(swatchColour());
  p.drawRoundedRect(swatch, 3, 3);
  p.setPen(orvPalette(ThemeBrightness::light).textPrimary);
  p.setFont(titleFont());
  const QRectF text(swatch.right() + kGap, pill.top(), pill.right() - swatch.right() - kGap, pill.height());
  p.drawText(text, Qt::AlignVCenter, title_);
}

void PillolaRiferimento::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  haptics_.impact(HapticImpact::light);
  if (onTap_) onTap_();
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/features/design/widgets/pillola_allarga.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/widgets/pillola_disegno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/app_theme.h"

namespace orv::ui {
namespace {

constexpr int kBarWidth = 110;
constexpr int kBarHeight = 5;
constexpr int kWidenGap = 10;
constexpr int kWidenPadX = 14;
constexpr int kWidenHeight = 34;
constexpr int kWidenShadow = 9;

QFont fontOf(int pixels, QFont::Weight weight) {
  QFont font;
  font.setPixelSize(pixels);
  font.setWeight(weight);
  return font;
}

}  // namespace

PillolaAllarga::PillolaAllarga(double amountPercent, QWidget* parent)
    : QWidget(parent),
      amount_(amountPercent),
      label_(S::current()->t(QStringLiteral("design.secchiello_allarga"))) {
  setObjectName(QStringLiteral("secchiello_allarga"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(sizeHint());
}

double PillolaAllarga::barFraction() const {
  return std::isfinite(amount_) ? std::clamp(amount_ / 100, 0.0, 1.0) : 0.0;
}

QString PillolaAllarga::amountText() const {
  const double shown = std::isfinite(amount_) ? std::round(amount_) : 0;
  return QString::number(static_cast<long long>(shown)) + QStringLiteral("%");
}

QSize PillolaAllarga::sizeHint() const {
  const int label = QFontMetrics(fontOf(13, QFont::DemiBold)).horizontalAdvance(label_);
  const int amount = QFontMetrics(fontOf(13, QFont::Bold)).horizontalAdvance(amountText());
  return {kWidenPadX * 2 + label + kWidenGap + kBarWidth + kWidenGap + amount + kWidenShadow * 2,
          kWidenHeight + kWidenShadow * 2};
}

void PillolaAllarga::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF pill =
      QRectF(rect()).adjusted(kWidenShadow, kWidenShadow - 3, -kWidenShadow, -kWidenShadow - 3);
  disegnaOmbraPillola(p, pill);
  disegnaPillola(p, pill, Qt::white, QColor());
  const OrvPalette& palette = orvPalette(ThemeBrightness::light);
  double x = pill.left() + kWidenPadX;
  p.setPen(palette.textPrimary);
  p.setFont(fontOf(13, QFont::DemiBold));
  const int labelWidth = p.fontMetrics().horizontalAdvance(label_);
  p.drawText(QRectF(x, pill.top(), labelWidth, pill.height()), Qt::AlignVCenter, label_);
  x += labelWidth + kWidenGap;
  const QRectF track(x, pill.center().y() - kBarHeight / 2.0, kBarWidth, kBarHeight);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(128, 128, 128, static_cast<int>(255 * 0.18)));
  p.drawRoundedRect(track, 3, 3);
  p.setBrush(palette.accent);
  p.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * barFraction(), track.height())), 3, 3);
  x += kBarWidth + kWidenGap;
  p.setPen(palette.textPrimary);
  p.setFont(fontOf(13, QFont::Bold));
  p.drawText(QRectF(x, pill.top(), pill.right() - x, pill.height()), Qt::AlignVCenter, amountText());
}

}  // namespace orv::ui

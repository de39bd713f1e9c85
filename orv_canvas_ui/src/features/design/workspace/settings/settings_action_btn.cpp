#include "orv_canvas_ui/src/features/design/workspace/settings/settings_action_btn.h"

#include <QFontMetrics>
#include <QPainter>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"

namespace orv::ui {
namespace {

const QColor kDanger(0xEF, 0x53, 0x50);

// At most two lines; the second ends in an ellipsis when the text is longer.
QString twoLines(const QString& text, const QFont& font, int width) {
  const QFontMetrics metrics(font);
  int cut = 0;
  while (cut < text.size() && metrics.horizontalAdvance(text.left(cut + 1)) <= width) ++cut;
  if (cut >= text.size()) return text;
  const int space = text.left(cut).lastIndexOf(QLatin1Char(' '));
  if (space > 0) cut = space;
  return text.left(cut) + QLatin1Char('\n') +
         metrics.elidedText(text.mid(cut).trimmed(), Qt::ElideRight, width);
}

}  // namespace

SettingsActionBtn::SettingsActionBtn(const QIcon& icon, const QString& label, std::function<void()> onTap,
                                     bool danger, QWidget* parent)
    : SettingsTapArea(std::move(onTap), parent), icon_(icon), label_(label), danger_(danger) {
  setObjectName(QStringLiteral("SettingsActionBtn"));
  setMinimumSize(72, 64);
}

void SettingsActionBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(settings_kit::line(0.65), 1));
  painter.setBrush(settings_kit::line(0.30));
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
  const QRect iconBox(width() / 2 - 8, 10, 16, 16);
  if (!icon_.isNull()) {
    QPixmap tinted = icon_.pixmap(iconBox.size());
    QPainter tint(&tinted);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(tinted.rect(), danger_ ? kDanger : settings_kit::accent(0.80));
    tint.end();
    painter.drawPixmap(iconBox, tinted);
  }
  QFont font = painter.font();
  font.setPixelSize(10);
  font.setWeight(QFont::DemiBold);
  painter.setFont(font);
  painter.setPen(danger_ ? kDanger : settings_kit::text(0.65));
  const QRect textBox(4, iconBox.bottom() + 6, width() - 8, height() - iconBox.bottom() - 8);
  painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop, twoLines(label_, font, textBox.width()));
}

}  // namespace orv::ui

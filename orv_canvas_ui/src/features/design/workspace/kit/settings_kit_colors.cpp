#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"

#include <QPainter>
#include <QPixmap>

namespace orv::ui::settings_kit {

QLabel* makeLabel(const QString& text, double pixelSize, int weight, const QColor& colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPixelSize(int(pixelSize + 0.5));
  font.setWeight(QFont::Weight(weight));
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

QLabel* makeIcon(const QIcon& icon, int size, QWidget* parent, const std::optional<QColor>& tint) {
  auto* label = new QLabel(parent);
  label->setFixedSize(size, size);
  if (icon.isNull()) return label;
  QPixmap pixmap = icon.pixmap(size, size);
  if (tint) {
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), *tint);
  }
  label->setPixmap(pixmap);
  return label;
}

}  // namespace orv::ui::settings_kit

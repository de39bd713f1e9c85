#include "orv_canvas_ui/src/features/design/widgets/chip_della_barra.h"

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"

namespace orv::ui {

void stileChip(QToolButton* chip, Evidenza evidenza) {
  const QString blue = settings_kit::accent().name();
  QString fill = QStringLiteral("transparent");
  QString ink = settings_kit::text().name();
  if (evidenza == Evidenza::piena) {
    fill = blue;
    ink = QStringLiteral("#ffffff");
  } else if (evidenza == Evidenza::tinta) {
    fill = QStringLiteral("rgba(37, 99, 235, 41)");
    ink = blue;
  }
  const int weight = evidenza == Evidenza::nessuna ? 500 : 600;
  chip->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; font-weight: %3; border: none;"
                                     " border-radius: 14px; padding: 4px 10px; }")
                          .arg(fill, ink)
                          .arg(weight));
}

QToolButton* chipDi(const QString& key, const QString& testo, QWidget* parent) {
  auto* chip = new QToolButton(parent);
  chip->setObjectName(key);
  chip->setText(testo);
  chip->setToolButtonStyle(Qt::ToolButtonTextOnly);
  chip->setCursor(Qt::PointingHandCursor);
  return chip;
}

}  // namespace orv::ui

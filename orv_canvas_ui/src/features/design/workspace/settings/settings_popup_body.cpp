#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_body.h"

#include <QScrollBar>
#include <QTimer>

namespace orv::ui {

QScrollArea* makeSettingsScroll(QWidget* owner) {
  auto* fill = new QVBoxLayout(owner);
  fill->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(owner);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fill->addWidget(scroll);
  return scroll;
}

QVBoxLayout* newSettingsBody(QWidget*& body) {
  body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 12);
  column->setSpacing(0);
  return column;
}

SettingsSection newSettingsSection(QWidget* parent, const QString& name) {
  auto* section = new QWidget(parent);
  section->setObjectName(name);
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return {section, column};
}

void replaceSettingsBody(QScrollArea* scroll, QWidget* body) {
  const int scrolled = scroll->verticalScrollBar()->value();
  if (QWidget* old = scroll->takeWidget()) old->deleteLater();
  scroll->setWidget(body);
  // The new body's height is known only once it is laid out.
  QTimer::singleShot(0, scroll, [scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

}  // namespace orv::ui

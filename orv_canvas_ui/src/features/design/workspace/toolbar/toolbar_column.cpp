#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_column.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_drag_handle.h"

namespace orv::ui {

ToolbarColumn ToolbarColumn::build(QWidget* owner, const QString& name, std::function<void(double)> onDrag,
                                   std::function<void()> onReset) {
  ToolbarColumn column;
  column.panel = new QWidget(owner);
  column.panel->setObjectName(name);
  column.panel->setAutoFillBackground(true);
  QPalette palette = column.panel->palette();
  palette.setColor(QPalette::Window, QColor(0xF8, 0xFA, 0xFC));
  column.panel->setPalette(palette);
  auto* outer = new QVBoxLayout(column.panel);
  outer->setContentsMargins(0, 0, 0, 0);
  column.scroll = new QScrollArea(column.panel);
  column.scroll->setObjectName(name + QStringLiteral("_scorrimento"));
  column.scroll->setFrameShape(QFrame::NoFrame);
  column.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(column.scroll);
  auto* content = new QWidget;
  column.rows = new QVBoxLayout(content);
  column.rows->setContentsMargins(0, 0, 0, 0);
  column.rows->setSpacing(1);
  column.rows->addWidget(new ToolbarDragHandle(std::move(onDrag), std::move(onReset)));
  column.scroll->setWidget(content);
  return column;
}

void ToolbarColumn::finish(int rowCount) {
  scroll->widget()->setFixedSize(kToolbarButtonSize, rowCount * kToolbarRowPitch - 1);
}

}  // namespace orv::ui

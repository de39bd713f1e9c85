#include "orv_canvas_ui/src/features/design/widgets/design_layers_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "orv_canvas_ui/src/features/design/widgets/design_layer_tile.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/i18n/key_text.h"

namespace orv::ui {
namespace {

QToolButton* headerButton(const char* name, const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(true);
  button->setText(text);
  return button;
}

}  // namespace

DesignLayersSheet::DesignLayersSheet(DesignLayersSheetCallbacks callbacks, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("layers_sheet"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 0, 12, 0);
  column->setSpacing(6);
  auto* header = new QHBoxLayout;
  auto* title =
      settings_kit::makeLabel(keyText("design.layers"), 16, QFont::Bold, settings_kit::text(), this);
  title->setObjectName(QStringLiteral("layers_sheet_title"));
  header->addWidget(title, 1);
  merge_ = headerButton("layers_sheet_merge", keyText("design.merge_layers"), this);
  connect(merge_, &QToolButton::clicked, this, [this] {
    if (callbacks_.onMerge) callbacks_.onMerge();
  });
  header->addWidget(merge_);
  auto* add = headerButton("layers_sheet_add", QStringLiteral("+  ") + keyText("design.layer_add"), this);
  connect(add, &QToolButton::clicked, this, [this] {
    if (callbacks_.onAdd) callbacks_.onAdd();
  });
  header->addWidget(add);
  column->addLayout(header);

  list_ = new QWidget;
  list_->setObjectName(QStringLiteral("layers_sheet_list"));
  listColumn_ = new QVBoxLayout(list_);
  listColumn_->setContentsMargins(0, 0, 0, 0);
  listColumn_->setSpacing(0);
  listColumn_->addStretch(1);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(list_);
  column->addWidget(scroll_, 1);
  refresh();
}

void DesignLayersSheet::refresh() {
  const std::vector<QString> ids = callbacks_.layerIds ? callbacks_.layerIds() : std::vector<QString>{};
  merge_->setVisible(ids.size() >= 2);
  if (ids != shownIds_) {
    rebuildRows(ids);
    return;
  }
  for (DesignLayerTile* row : rows_) row->present();
}

void DesignLayersSheet::rebuildRows(const std::vector<QString>& ids) {
  for (DesignLayerTile* row : rows_) {
    listColumn_->removeWidget(row);
    row->hide();
    // A row may be the one whose action changed the list: it goes once that action is done.
    row->deleteLater();
  }
  rows_.clear();
  shownIds_ = ids;
  if (!callbacks_.buildRow) return;
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
    DesignLayerTile* row = callbacks_.buildRow(i, list_);
    if (!row) continue;
    listColumn_->insertWidget(static_cast<int>(rows_.size()), row);
    if (QWidget* handle = row->findChild<QWidget*>(QStringLiteral("layer_tile_drag")))
      handle->installEventFilter(this);
    rows_.push_back(row);
  }
  // Enough height for a few rows before the list scrolls.
  int shown = 0;
  for (std::size_t i = 0; i < rows_.size() && i < 4; ++i) shown += rows_[i]->sizeHint().height();
  scroll_->setMinimumHeight(std::max(shown, 60));
}

int DesignLayersSheet::dropIndexAt(int listY) const {
  int index = 0;
  for (const DesignLayerTile* row : rows_) {
    if (row->geometry().center().y() < listY) ++index;
  }
  return index;
}

bool DesignLayersSheet::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);
  const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const DesignLayerTile* row) {
    return row->isAncestorOf(qobject_cast<QWidget*>(watched));
  });
  if (it == rows_.end()) return QWidget::eventFilter(watched, event);
  const int index = static_cast<int>(it - rows_.begin());
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (event->type() == QEvent::MouseButtonPress) {
    dragFrom_ = index;
    return QWidget::eventFilter(watched, event);
  }
  const std::optional<int> from = std::exchange(dragFrom_, std::nullopt);
  if (from) {
    const int to = dropIndexAt(list_->mapFromGlobal(mouse->globalPosition().toPoint()).y());
    // Dropped on its own place: before or after itself.
    if (to != *from && to != *from + 1 && callbacks_.onReorder) callbacks_.onReorder(*from, to);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui

#include "orv_canvas_ui/src/widgets/riga_a_capo.h"

#include <QWidget>
#include <algorithm>

namespace orv::ui {

RigaACapo::RigaACapo(int spacing, int runSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), runSpacing_(runSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

RigaACapo::~RigaACapo() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void RigaACapo::addItem(QLayoutItem* item) {
  items_.append(item);
}

int RigaACapo::count() const {
  return int(items_.size());
}

QLayoutItem* RigaACapo::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* RigaACapo::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations RigaACapo::expandingDirections() const {
  return {};
}

bool RigaACapo::hasHeightForWidth() const {
  return true;
}

int RigaACapo::heightForWidth(int width) const {
  return lay(QRect(0, 0, width, 0), false);
}

// As narrow as its widest item: any wider width only saves runs.
QSize RigaACapo::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// All in one run.
QSize RigaACapo::sizeHint() const {
  int width = 0, height = 0, shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    width += item->sizeHint().width() + (shown++ ? spacing_ : 0);
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void RigaACapo::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  lay(rect, true);
}

int RigaACapo::lay(const QRect& rect, bool place) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  int x = area.x(), y = area.y(), runHeight = 0;
  bool runStarted = false;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize size = item->sizeHint().boundedTo(QSize(std::max(area.width(), 0), QWIDGETSIZE_MAX));
    if (runStarted && x + size.width() > area.x() + area.width()) {
      x = area.x();
      y += runHeight + runSpacing_;
      runHeight = 0;
    }
    if (place) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + spacing_;
    runHeight = std::max(runHeight, size.height());
    runStarted = true;
  }
  const QMargins m = contentsMargins();
  return y + runHeight - rect.y() + m.bottom();
}

}  // namespace orv::ui

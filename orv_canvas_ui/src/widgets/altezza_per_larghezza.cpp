#include "orv_canvas_ui/src/widgets/altezza_per_larghezza.h"

#include <QEvent>
#include <QPointer>
#include <algorithm>

namespace orv::ui {
namespace {

class SeguiAltezza final : public QObject {
 public:
  explicit SeguiAltezza(QWidget& widget) : QObject(&widget), widget_(&widget) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::LayoutRequest && !pending_) {
      pending_ = true;
      // After the layout has taken the change in.
      QMetaObject::invokeMethod(
          this, [this] { adatta(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void adatta() {
    pending_ = false;
    if (!widget_) return;
    if (widget_->isWindow()) {
      const int height = altezzaPerLarghezza(*widget_);
      if (height != widget_->height()) widget_->resize(widget_->width(), height);
      return;
    }
    // Inside a layout, a minimum height is what the layouts around it make room for.
    if (!widget_->hasHeightForWidth()) return;
    const int wanted = std::min(widget_->heightForWidth(widget_->width()), widget_->maximumHeight());
    if (wanted > 0 && wanted != widget_->minimumHeight()) widget_->setMinimumHeight(wanted);
  }

  QPointer<QWidget> widget_;
  bool pending_ = false;
};

}  // namespace

int altezzaPerLarghezza(const QWidget& widget) {
  if (!widget.hasHeightForWidth()) return widget.height();
  const int wanted = widget.heightForWidth(widget.width());
  if (wanted <= 0) return widget.height();
  return std::clamp(wanted, widget.minimumHeight(), widget.maximumHeight());
}

void seguiAltezzaPerLarghezza(QWidget& widget) {
  widget.installEventFilter(new SeguiAltezza(widget));
}

}  // namespace orv::ui

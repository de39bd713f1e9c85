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
    const int height = altezzaPerLarghezza(*widget_);
    if (height != widget_->height()) widget_->resize(widget_->width(), height);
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

#pragma once

// A handle on the one widget built under it, so a screen can measure or reach that widget
// (its geometry, its state) without owning it. Each key is its own object: two keys are
// never equal, and a key is not copied.

#include <QPointer>
#include <QWidget>

namespace orv {

class WidgetKey {
 public:
  WidgetKey() = default;
  WidgetKey(const WidgetKey&) = delete;
  WidgetKey& operator=(const WidgetKey&) = delete;

  // The widget now built under this key; a later widget takes its place.
  void attach(QWidget* widget) { widget_ = widget; }
  // Forgets the widget only when it is still the one attached.
  void detach(const QWidget* widget) {
    if (widget_ == widget) widget_.clear();
  }
  // None before the widget is built and once it is destroyed.
  QWidget* widget() const { return widget_.data(); }

 private:
  QPointer<QWidget> widget_;
};

}  // namespace orv

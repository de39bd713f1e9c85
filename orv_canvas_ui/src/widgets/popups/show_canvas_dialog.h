#pragma once

// A modal dialog over the canvas: a barrier over the whole window with the caller's content
// in its middle, above every popup. It answers the value the content closed it with, or none
// when the barrier was tapped (if dismissible) or the window went away first.

#include <QColor>
#include <QFuture>
#include <QPoint>
#include <QPromise>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/widgets/popups/canvas_popup_scope.h"

namespace orv::ui {

struct CanvasDialogOptions {
  QColor barrierColor = QColor(0, 0, 0, 0x8A);
  bool barrierDismissible = true;
  // A bottom sheet: the content across the window's width, on its bottom edge.
  bool atBottom = false;
  // An overlay dialog's page: the content covers the whole window and places itself.
  bool fillWindow = false;
  // The content's top left in the window, moved inside it where it would stick out; the
  // window's middle when none.
  std::optional<QPoint> at;
};

// The dimmed layer that holds one dialog's content centred in the window; named
// "canvas_dialog_barrier". While it is open it holds a canvas route on the popup scope
// of the context that opened it.
class CanvasDialogBarrier final : public QWidget {
  Q_OBJECT

 public:
  CanvasDialogBarrier(QWidget* window, const CanvasDialogOptions& options, std::function<void()> onDismiss);
  ~CanvasDialogBarrier() override;
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }
  void holdRoute(CanvasPopupScope::Release release);
  // How much of the barrier colour is drawn, 0 to 1 (an overlay dialog fades it in).
  void setBarrierOpacity(double opacity);
  // Back or Escape: closes with none, whether or not a tap on the barrier may.
  void dismiss();
  // The dialog closed: the route goes back at once, the barrier when control returns.
  void finish();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();
  CanvasDialogOptions options_;
  double barrierOpacity_ = 1;
  std::function<void()> onDismiss_;
  QWidget* content_ = nullptr;
  CanvasPopupScope::Release route_;
};

// The open canvas dialog drawn over the others in the window, or none.
CanvasDialogBarrier* topCanvasDialogBarrier(QWidget* window);

// Closes the dialog with a value, or with none; later calls do nothing.
template <typename T>
using CanvasDialogClose = std::function<void(std::optional<T>)>;

// The barrier over the context's window (none without a window), holding a route on the
// context's popup scope; a tap on it outside the content runs `onDismiss` when the options
// allow.
CanvasDialogBarrier* openCanvasDialogBarrier(QWidget* context, const CanvasDialogOptions& options,
                                             std::function<void()> onDismiss);

template <typename T>
QFuture<std::optional<T>> showCanvasDialog(QWidget* context,
                                           const std::function<QWidget*(CanvasDialogClose<T>)>& build,
                                           CanvasDialogOptions options = {}) {
  auto promise = std::make_shared<QPromise<std::optional<T>>>();
  promise->start();
  QFuture<std::optional<T>> future = promise->future();
  auto done = std::make_shared<bool>(false);
  auto barrierHolder = std::make_shared<CanvasDialogBarrier*>(nullptr);
  CanvasDialogClose<T> close = [promise, done, barrierHolder](std::optional<T> value) {
    if (*done) return;
    *done = true;
    promise->addResult(std::move(value));
    promise->finish();
    if (*barrierHolder) (*barrierHolder)->finish();
  };
  CanvasDialogBarrier* barrier = openCanvasDialogBarrier(context, options, [close] { close(std::nullopt); });
  if (!barrier) {
    close(std::nullopt);
    return future;
  }
  *barrierHolder = barrier;
  QObject::connect(barrier, &QObject::destroyed, [close, barrierHolder] {
    *barrierHolder = nullptr;
    close(std::nullopt);
  });
  barrier->setContent(build(close));
  return future;
}

// How an overlay dialog's page comes in: called with the page and the entrance's value,
// 0 to 1, on every step of it.
using CanvasOverlayTransition = std::function<void(QWidget* page, double value)>;

// Runs the entrance of an overlay dialog's page over `durationMs` (a fade when no
// transition is given); the animation is the barrier's child, named
// "canvas_overlay_entrance". The page's builder receives it before it starts.
QVariantAnimation* makeCanvasOverlayEntrance(CanvasDialogBarrier* barrier, int durationMs);
void startCanvasOverlayEntrance(CanvasDialogBarrier* barrier, QVariantAnimation* entrance,
                                CanvasOverlayTransition transition);

// A dialog whose page the caller builds over the whole window, with the entrance
// animation; a tap on the barrier does not close it (back and Escape do, with none).
template <typename T>
QFuture<std::optional<T>> showCanvasOverlayDialog(
    QColor barrierColor, QWidget* context,
    const std::function<QWidget*(CanvasDialogClose<T>, QVariantAnimation* animation)>& pageBuilder,
    int transitionMs, CanvasOverlayTransition transitionBuilder = {}) {
  CanvasDialogOptions options;
  options.barrierColor = barrierColor;
  options.barrierDismissible = false;
  options.fillWindow = true;
  CanvasDialogBarrier* barrier = nullptr;
  QVariantAnimation* entrance = nullptr;
  QFuture<std::optional<T>> answer = showCanvasDialog<T>(
      context,
      [&](CanvasDialogClose<T> close) -> QWidget* {
        barrier = topCanvasDialogBarrier(context->window());
        entrance = makeCanvasOverlayEntrance(barrier, transitionMs);
        return pageBuilder(std::move(close), entrance);
      },
      options);
  if (barrier && entrance) startCanvasOverlayEntrance(barrier, entrance, std::move(transitionBuilder));
  return answer;
}

// A bottom sheet's card: the background with rounded top corners behind the content.
class CanvasSheetCard final : public QWidget {
 public:
  CanvasSheetCard(QWidget* content, QColor background, double topRadius);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor background_;
  double topRadius_;
};

// A bottom sheet over the canvas, named "canvas_sheet"; answers as a dialog does.
template <typename T>
QFuture<std::optional<T>> showCanvasSheet(QWidget* context,
                                          const std::function<QWidget*(CanvasDialogClose<T>)>& build,
                                          QColor background, double topRadius) {
  CanvasDialogOptions options;
  options.atBottom = true;
  return showCanvasDialog<T>(
      context,
      [&](CanvasDialogClose<T> close) -> QWidget* {
        return new CanvasSheetCard(build(std::move(close)), background, topRadius);
      },
      options);
}

}  // namespace orv::ui

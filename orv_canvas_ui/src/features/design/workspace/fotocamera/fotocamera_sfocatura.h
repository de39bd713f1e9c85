#pragma once

// The background blur of one gallery photo: a strength slider over a quick preview where
// only the newest request is rendered, and an apply that renders the photo at full quality.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/src/base/alive_token.h"

class QLabel;
class QSlider;
class QPushButton;

namespace orv {
class Haptics;
}

namespace orv::ui {

class FotocameraSfocatura final : public QWidget {
  Q_OBJECT
 public:
  using Render = std::function<QCoro::Task<QByteArray>(double strength, int quality, bool preview)>;

  FotocameraSfocatura(Render render, QByteArray photo, double startStrength, std::function<void()> onClose,
                      std::function<void(QByteArray)> onApply, Haptics& haptics, QWidget* parent = nullptr,
                      QWidget* noticeContext = nullptr);
  ~FotocameraSfocatura() override;

  // A preview of `strength`: the newest request replaces an older one still waiting.
  void _chiedi(double strength);
  QCoro::Task<> _applica();

  double strength() const { return strength_; }
  bool busy() const { return busy_; }
  bool applying() const { return applying_; }
  const QByteArray& preview() const { return preview_; }

 private:
  QCoro::Task<> _svuota();
  void _show();

  Render render_;
  std::function<void()> onClose_;
  std::function<void(QByteArray)> onApply_;
  Haptics& haptics_;
  AliveFlag alive_;
  double strength_ = 0.5;
  QByteArray preview_;
  bool busy_ = false;
  bool loopRunning_ = false;
  bool applying_ = false;
  std::optional<double> requested_;
  std::optional<double> lastRendered_;
  QLabel* picture_ = nullptr;
  QLabel* spinner_ = nullptr;
  QLabel* value_ = nullptr;
  QSlider* slider_ = nullptr;
  QPointer<QWidget> noticeContext_;
};

}  // namespace orv::ui

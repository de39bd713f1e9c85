#pragma once

// Once the back end has refused this version of the studio, a dark veil over the whole
// application with a card that says so, names the version it asks for and offers to look
// for an update. The veil stays for the rest of the run.

#include <QString>
#include <QWidget>
#include <optional>

#include "platform/src/base/change_notifier.h"

class QPushButton;

namespace zr {

class GuardiaVersioneDesign final : public QWidget {
  Q_OBJECT

 public:
  explicit GuardiaVersioneDesign(QWidget* child, QWidget* parent = nullptr);

  // The veil, none while the back end accepts this version.
  QWidget* velo() const { return velo_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void segui(const std::optional<QString>& minima);

  QWidget* velo_ = nullptr;
  orv::ListenerSubscription watch_;
};

}  // namespace zr

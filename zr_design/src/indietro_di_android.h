#pragma once

// The system's back request around the editor host: the platform's Back key goes to the
// canvas's back controller, which closes the innermost open popup, dialog or overlay or
// hands the request to the editor; when nothing took it, the application is closed.

#include <QWidget>

#include "platform/src/provider_container.h"

namespace zr {

class IndietroDiAndroid final : public QWidget {
  Q_OBJECT

 public:
  // Takes the child over.
  IndietroDiAndroid(orv::ProviderContainer& container, QWidget* child, QWidget* parent = nullptr);
  ~IndietroDiAndroid() override;

  QWidget* child() const { return child_; }

  // One back request: true when the back controller took it; else the window is closed.
  bool indietro();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  orv::ProviderContainer& container_;
  QWidget* child_;
};

}  // namespace zr

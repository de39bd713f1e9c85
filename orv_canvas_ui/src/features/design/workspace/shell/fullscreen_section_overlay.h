#pragma once

// A workspace layer that holds a full-screen section while it is shown: the section is
// built at each opening and goes when the layer is hidden, so each opening starts afresh.
// A window that is minimised and shown again keeps it.

#include <QPointer>
#include <QWidget>
#include <functional>

namespace orv::ui {

class FullscreenSectionOverlay : public QWidget {
  Q_OBJECT
 public:
  // `build` makes the section inside the given parent; `leaving`, when set, runs as the
  // section is hidden, before it goes.
  FullscreenSectionOverlay(std::function<QWidget*(QWidget*)> build, std::function<void(QWidget*)> leaving,
                           QWidget* parent = nullptr);

  void setVisible(bool visible) override;

 protected:
  QWidget* section() const { return section_.data(); }
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<QWidget*(QWidget*)> build_;
  std::function<void(QWidget*)> leaving_;
  QPointer<QWidget> section_;
};

}  // namespace orv::ui

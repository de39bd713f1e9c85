#pragma once

// Shows the application once the current privacy and terms versions are accepted. No
// version has been published for acceptance in the studio yet, so the gate lets its
// child through at once.

#include <QWidget>

namespace zr {

class LegalGate final : public QWidget {
  Q_OBJECT

 public:
  // Takes the child over.
  explicit LegalGate(QWidget* child, QWidget* parent = nullptr);

  QWidget* child() const { return child_; }

 private:
  QWidget* child_;
};

}  // namespace zr

#pragma once

// The cap on the system text scale: the outermost wrapper of every page, so that text
// made bigger by the system grows at most to 1.3 times its size and layouts keep their room.

#include <QWidget>
#include <optional>

namespace orv::ui {

// The capped factor: at most 1.3; smaller factors, also those below 1, unchanged; no system
// scale counts as none.
double scalaTestoConTetto(std::optional<double> systemScale);

// The text scale the system asks for: Windows' "make text bigger" setting. None where the
// system has none of its own.
std::optional<double> scalaTestoDiSistema();

class TestoDiSistemaConTetto final : public QWidget {
  Q_OBJECT

 public:
  // The child's fonts grow by the capped system scale.
  explicit TestoDiSistemaConTetto(QWidget* child, std::optional<double> systemScale = scalaTestoDiSistema(),
                                  QWidget* parent = nullptr);

  double fattore() const { return fattore_; }
  QWidget* child() const { return child_; }

 private:
  double fattore_;
  QWidget* child_;
};

}  // namespace orv::ui

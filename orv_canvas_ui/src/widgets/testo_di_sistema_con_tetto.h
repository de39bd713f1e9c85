#pragma once

// The cap on the system text scale: the outermost wrapper of every page, so that text
// made bigger by the system grows at most to 1.3 times its size and layouts keep their room.

#include <QWidget>
#include <optional>

namespace orv::ui {

// The capped factor: at most 1.3; smaller factors, also those below 1, unchanged; no system
// scale counts as none.
double scalaTestoConTetto(std::optional<double> systemScale);

// The text scale the system asks for (Windows' "make text bigger", GNOME's text scaling
// factor). None where the system has none of its own.
std::optional<double> scalaTestoDiSistema();
// The part of that scale the screen already draws every window at (GNOME on X11 folds it
// into the screen's resolution); 1 where it reaches the program as a text size alone.
double scalaTestoGiaSulloSchermo();

class TestoDiSistemaConTetto final : public QWidget {
  Q_OBJECT

 public:
  // The child's text ends at the capped system scale: its fonts change by that over what
  // the screen already applies (below 1 when the screen draws bigger than the cap).
  explicit TestoDiSistemaConTetto(QWidget* child, std::optional<double> systemScale = scalaTestoDiSistema(),
                                  double giaSulloSchermo = scalaTestoGiaSulloSchermo(),
                                  QWidget* parent = nullptr);

  double fattore() const { return fattore_; }
  QWidget* child() const { return child_; }

 private:
  double fattore_;
  QWidget* child_;
};

}  // namespace orv::ui

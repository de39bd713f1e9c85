#pragma once

// The floating reference window folded away: a white pill with the reference's colour
// swatch and its title; a tap opens the window again. Keyed "riferimento_pillola".

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/src/haptics.h"

namespace orv::ui {

class PillolaRiferimento : public QWidget {
 public:
  PillolaRiferimento(std::optional<QColor> colour, std::function<void()> onTap, Haptics& haptics,
                     QWidget* parent = nullptr);

  // The reference's colour, the accent blue without one.
  QColor swatchColour() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::optional<QColor> colour_;
  std::function<void()> onTap_;
  Haptics& haptics_;
  QString title_;
};

}  // namespace orv::ui

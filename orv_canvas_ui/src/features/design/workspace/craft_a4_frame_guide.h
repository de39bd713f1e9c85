#pragma once

// The frame guide the editor draws around a sheet: the dashed A4 frame in its colour and a
// small label pill centred at the top. It takes no pointers.

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/a4_dash_frame_painter.h"

namespace orv::ui {

class CraftA4FrameGuide : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    QColor colour{};
    std::optional<QString> labelKey = QStringLiteral("workspace.craft_a4_label");
    std::optional<double> widthMm = 210;
    std::optional<double> heightMm = 297;
  };

  explicit CraftA4FrameGuide(Inputs inputs, QWidget* parent = nullptr);

  A4DashFramePainter framePainter() const;
  QString label() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Inputs inputs_;
};

}  // namespace orv::ui

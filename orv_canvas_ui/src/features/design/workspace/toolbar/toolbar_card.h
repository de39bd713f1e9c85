#pragma once

// The light card the toolbars open beside themselves: a near-white fill, a hairline border
// and rounded corners, holding one row or column of controls.

#include <QWidget>

namespace orv::ui {

class ToolbarCard : public QWidget {
  Q_OBJECT
 public:
  explicit ToolbarCard(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orv::ui

#pragma once

// The wrapped text of a dialog card: as tall as its width needs, and scrolling from its first
// line when the card is given less height than that (a small window), so no line is cut off.

#include <QLabel>
#include <QScrollArea>
#include <QString>

namespace orv::ui {

class CanvasDialogMessage final : public QScrollArea {
  Q_OBJECT

 public:
  CanvasDialogMessage(const QString& text, QWidget* parent = nullptr);
  QLabel* label() const { return label_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 private:
  QLabel* label_;
};

}  // namespace orv::ui
